#pragma once

// Shape transforms are plain affine matrices (geometry/mat.hpp); this header
// keeps the name the editor's code has always included.
#include "geometry/mat.hpp"
