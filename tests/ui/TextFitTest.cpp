// Texts fitted to their fields with a font of known sizes: every letter a
// 10-point square and a 5-point space at size 10, so where each line breaks
// is known.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/bitmap_font.h"
#include "platform/display/text_field.h"
#include "platform/display/texture.h"
#include "SquareFont.h"
#include "ui/TextFit.h"

namespace vostrelka::testing {
namespace {

class TextFitting : public ::testing::Test {
 protected:
  void SetUp() override {
    disp::TextField::registerBitmapFont(disp::BitmapFont::create(disp::Texture::empty(16, 16), squareFontXml()));
  }
  void TearDown() override { disp::TextField::unregisterAllBitmapFonts(); }
  static std::shared_ptr<disp::TextField> field(double width, const std::string& text) {
    auto f = disp::TextField::create(width, 0, text, "Square", 10);
    f->setAutoSize(disp::auto_size::VERTICAL);
    return f;
  }
};

TEST_F(TextFitting, OwnLinesThatFitAreKept) {
  // "AAAA BBBB" is 85 points at size 10: it fits 100 as it is.
  auto f = field(100, "AAAA BBBB\nCC");
  EXPECT_EQ(fitFlowing(*f, 5), 10);
  EXPECT_EQ(f->text(), "AAAA BBBB\nCC");
  EXPECT_EQ(f->layout().numLines, 2);

  // 130 points: at 9.5 it would still take three lines, at 7.7 its own two.
  auto smaller = field(100, "AAAA BBBB CC\nDD");
  const double size = fitFlowing(*smaller, 5);
  EXPECT_LT(size, 10);
  EXPECT_EQ(smaller->text(), "AAAA BBBB CC\nDD");
  EXPECT_EQ(smaller->layout().numLines, 2);
}

TEST_F(TextFitting, BreaksThatCannotBeKeptGoAndNoWordIsLeftAlone) {
  struct Case {
    const char* what;
    double width, smallest;
    std::string text, flowed;
    int lines;
  };
  const Case cases[] = {
      // Its first own line needs 270 points: at no size from 10 to 9 does it
      // keep to one line of 100; flowing, the last line holds two words.
      {"a long own line", 100, 9, "AAAA BBBB CCCC DDDD EEEE\rFF GG", "AAAA BBBB CCCC DDDD EEEE FF GG", 3},
      // Flowed at 10 its seven words go two a line and the last stands
      // alone: the size falls until the last line holds more.
      {"a word alone at the end", 95, 5, "AAAA\rBBBB CCCC DDDD EEEE FFFF GGGG", "AAAA BBBB CCCC DDDD EEEE FFFF GGGG", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = field(c.width, c.text);
    const double size = fitFlowing(*f, c.smallest);
    EXPECT_GE(size, c.smallest);
    EXPECT_EQ(f->text(), c.flowed);
    EXPECT_TRUE(textFits(*f));
    if (c.lines) {
      EXPECT_EQ(f->layout().numLines, c.lines);
    }
    // Without its last word the text takes as many lines: that word shares
    // its line.
    const int lines = f->layout().numLines;
    f->setText(c.flowed.substr(0, c.flowed.rfind(' ')));
    EXPECT_EQ(f->layout().numLines, lines) << "at size " << size;
  }
}

}  // namespace
}  // namespace vostrelka::testing
