#pragma once
// OpenGL ES 3.0, the one graphics API the desktop front-end draws with.
#include <GLES3/gl3.h>
