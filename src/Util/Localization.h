#pragma once

// Installs the compiled English texts so that qtTrId("Key") yields words, not keys.
void installTranslations();
