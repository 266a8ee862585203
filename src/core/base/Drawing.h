#pragma once
// A device-independent vector picture: polylines, lines, rectangles and texts in a box of
// `width` x `height` units (y downwards). Plots are built as such a picture so that the window and
// the printed report draw the same thing.
#include <cstdint>
#include <string>
#include <vector>

namespace zep {

enum class ShapeKind : std::uint8_t { Polyline, Rect, FillRect, Text };
enum class LineStyle : std::uint8_t { Solid, Dash, Dot };

struct DrawShape {
  ShapeKind kind = ShapeKind::Polyline;
  std::uint32_t color = 0;  // 0xRRGGBB
  float pen = 0;            // line width in units; 0 draws the thinnest line
  LineStyle style = LineStyle::Solid;
  // Polyline: x0, y0, x1, y1, ...; rectangles and texts: the two corners of their box.
  std::vector<float> points;
  // Texts: font index of the drawing device, alignment in the box, turned to read upwards, cut with
  // an ellipsis to the box width.
  int font = 0;
  std::uint8_t hAlign = 0;  // 0 left, 1 centre, 2 right
  std::uint8_t vAlign = 0;  // 0 top, 1 centre, 2 bottom
  bool upwards = false;
  bool elide = false;
  std::string text;
};

struct Drawing {
  float width = 0, height = 0;
  std::vector<DrawShape> shapes;

  void Line(float x0, float y0, float x1, float y1, std::uint32_t color, float pen = 0,
            LineStyle style = LineStyle::Solid) {
    shapes.push_back({ShapeKind::Polyline, color, pen, style, {x0, y0, x1, y1}, 0, 0, 0, false, false, {}});
  }
  void Rect(float x0, float y0, float x1, float y1, std::uint32_t color, bool filled, float pen = 0) {
    shapes.push_back({filled ? ShapeKind::FillRect : ShapeKind::Rect, color, pen, LineStyle::Solid, {x0, y0, x1, y1},
                      0, 0, 0, false, false, {}});
  }
  // A text in the box (x0, y0)-(x1, y1).
  DrawShape& Text(float x0, float y0, float x1, float y1, std::string text, int font, int hAlign, int vAlign,
                  std::uint32_t color = 0) {
    shapes.push_back({ShapeKind::Text, color, 0, LineStyle::Solid, {x0, y0, x1, y1}, font,
                      static_cast<std::uint8_t>(hAlign), static_cast<std::uint8_t>(vAlign), false, false,
                      std::move(text)});
    return shapes.back();
  }
};

}  // namespace zep
