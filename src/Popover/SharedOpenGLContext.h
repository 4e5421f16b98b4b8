#pragma once
// The web engine hands its pages to the windows as OpenGL textures, through a
// context that every window's context shares. Qt makes that context while the
// application starts, and only when asked before it exists, which would load
// the GL driver in every run (~40 ms and ~45 MB). Made here instead, just before
// the web engine loads, it is in place when the engine looks for it; no window
// made earlier uses OpenGL, so none needs to share with it. Main thread.

// Makes the shared context once; where OpenGL is not available the web engine
// draws its pages without it.
void ensureSharedOpenGLContext();
