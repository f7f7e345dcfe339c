// The drawing of one direction's lateral forces beside the building's height, on a Canvas: the
// levels at their elevations, the story force Fx of each level as an arrow, and the story shear
// Vx as steps from the top down to the base. The window's sheet and the PDF report draw it.
#pragma once

#include "results/Canvas.h"
#include "results/Words.h"

#include <span>
#include <string>

namespace kev {

// A level as the drawing shows it.
struct ForceDiagramLevel {
    std::string name;
    double elevation = 0.0; // m above the base
    double Fx = 0.0;        // kN
    double Vx = 0.0;        // kN, the shear of the story below the level
};

// Draws on a white canvas of `width` x `height` pixels; `direction` ("X", "Y") goes into the
// title. Levels from the bottom up. Draws the frame and the title alone when there are no levels
// or a value is not finite.
void drawForceDiagram(Canvas& canvas, int width, int height,
                      std::span<const ForceDiagramLevel> levels, const std::string& direction,
                      Language language);

} // namespace kev
