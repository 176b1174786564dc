#pragma once
// Whether a text field shows all of its text, and a field's text made
// smaller until it does. A field drops the lines below its box and breaks a
// word wider than the box between its letters: either way a child reads
// less than was written.
#include <string>

#include "platform/display/text_field.h"

namespace vostrelka {

// Every letter laid out and no word wider than the field (a font that is not
// registered fits: it draws nothing).
bool textFits(disp::TextField& field);
// What is cut ("3 of 30 letters left out", "the word \"X\" is wider than
// the field"); empty when the text fits.
std::string textCut(disp::TextField& field);

// Lowers the font size in small steps until the text fits, never below
// `smallest`; the size it ends with.
double fitText(disp::TextField& field, double smallest);

// The same, until the text also takes no more lines than it has (its own
// line breaks): no word is pushed onto a line of its own.
double fitLines(disp::TextField& field, double smallest);

// fitLines, or, where the text cannot keep to its own lines at `smallest` or
// more (breaks set for a wider box), the breaks go: the text flows as one
// paragraph, as large as fits with no word alone on its last line.
double fitFlowing(disp::TextField& field, double smallest);

}  // namespace vostrelka
