// The pick rectangles of the object queries: a world rectangle turned into
// the map-unit rectangles that areas, lines and points must meet.
#pragma once

#include "core/objtest.h"

// Orders the corners, takes the centre (cx, cy, world values, optional) and
// the half sizes, converts them to map units with inverseScale (1 /
// ScaleFactor) and builds the rectangles of 1, 3 and 5 times the half sizes
// around the centre for areas, lines and points; every value clamped to
// 0..2147483647 and truncated.
void BuildPickQuery(double x1, double y1, double x2, double y2, double inverseScale, PickQuery* query, double* cx,
                    double* cy);
