// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The size map's picture: the rectangles of engine::LayOutSizeMap drawn into an image, with
// the entries' names where they fit. Made off the user-interface thread by the size map window
// (ui/main/SizeMapWindow), and by its benchmark; it reads only what it is given.
//
// Colours: each branch (engine::SizeMapTree::Branch) takes a colour of the Okabe-Ito palette
// (told apart by readers with every common colour-vision deficiency), a single top entry that
// holds them all a grey, each level of nesting a shade darker,
// and every rectangle large enough gets a frame a shade darker still, so a folder and its
// subfolders read as nested even where their colours are close. The own files of an entry show
// in the entry's colour, lighter.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/SizeMapLayout.h"

namespace ui {

// The colour of a rectangle of the given branch at the given depth.
QColor SizeMapColour(int branch, int depth);

struct SizeMapPictureInput {
  const std::vector<engine::SizeMapRect>* rects = nullptr;  // in the image's device pixels
  const engine::SizeMapTree* tree = nullptr;
  std::function<std::string_view(int entry)> name;  // an entry's name as the list shows it
  QSize deviceSize;                                 // the image's size in device pixels
  qreal ratio = 1.0;                                // device pixels per logical pixel
  QFont font;                                       // the names' font, in logical sizes
  QColor background;                                // where no entry lies
};

// The picture; its device pixel ratio is input.ratio.
QImage PaintSizeMap(const SizeMapPictureInput& input);

}  // namespace ui
