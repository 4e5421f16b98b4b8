# Copies one library script and appends the line that makes the evaluation's
# value the library the script exported.
file(COPY_FILE ${SOURCE} ${OUTPUT})
file(APPEND ${OUTPUT} "\n;module.exports;\n")
