#pragma once
// The upper halves of the processor's AVX registers, which code that used them may leave in
// use. Until they are cleared, every SSE instruction of the thread waits on them: measured
// here, the floating-point pixel work that follows painting into an image with Qt's raster
// engine ran three times slower. Clear them before such work.

// Clears the registers' upper halves; nothing where the processor has no AVX.
void clearUpperVectorHalves();
