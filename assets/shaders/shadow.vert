#version 300 es
#include "include/standard_vertex.glsl"
