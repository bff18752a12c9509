#pragma once

#include "res/templates.h"

// Where the panel of a long check sits, in dialog units, so that every face draws it in the same place at
// any font: over the middle of the report box, two thirds of its width.
namespace quorvel::app::core {

struct ProgressPanelPlace {
    res::DialogRect panel;  // the frame
    res::DialogRect text;   // the progress text: what is checked, and below it how much was read
    res::DialogRect bar;    // how far it has come
    res::DialogRect cancel; // the Cancel button
};

ProgressPanelPlace ProgressPanelIn(const res::DialogRect& report);

} // namespace quorvel::app::core
