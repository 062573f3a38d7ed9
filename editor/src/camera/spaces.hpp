#pragma once

// The camera converts between the canvas's three spaces; the point types are
// shared with the input pipeline.
#include "geometry/spaces.hpp"
