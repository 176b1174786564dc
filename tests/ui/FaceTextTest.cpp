// Texts set on a round face with a font of known sizes (every letter a
// 10-point square and a 5-point space at size 10, lines 12 apart): every
// letter lands inside the face and its band, as large as fits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/display/bitmap_font.h"
#include "platform/display/text_field.h"
#include "platform/display/texture.h"
#include "SquareFont.h"
#include "ui/FaceText.h"

namespace vostrelka::testing {
namespace {

class FaceTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    font = disp::BitmapFont::create(disp::Texture::empty(16, 16), squareFontXml());
    disp::TextField::registerBitmapFont(font);
  }
  void TearDown() override { disp::TextField::unregisterAllBitmapFonts(); }

  // The letters as a field shows the set text, centred on the face: the
  // first that leaves the face or its band ("" when none does).
  std::string strayLetter(const FaceText& set, const RoundFace& face) const {
    const double width = 2 * face.radius + 2, height = set.lines * set.lineHeight + 1;
    auto field = disp::TextField::create(width, height, set.text, "Square", set.fontSize);
    const double x0 = -width / 2, y0 = set.middle - height / 2;
    int shown = 0;
    for (const auto& at : field->layout().chars) {
      ++shown;
      const double l = x0 + at.x, t = y0 + at.y, r = l + at.ch->width * at.scale, b = t + at.ch->height * at.scale;
      if (t < face.top - 1e-9 || b > face.bottom + 1e-9) return "a letter off the band at y " + std::to_string(t);
      for (double x : {l, r})
        for (double y : {t, b})
          if (std::hypot(x, y) > face.radius + 1e-9)
            return "a letter off the face at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    if (shown != letters(set.text)) return "letters left out";
    return "";
  }
  static int letters(const std::string& s) {
    int n = 0;
    for (char c : s) n += c >= 'A' && c <= 'Z';
    return n;
  }

  disp::BitmapFontPtr font;
};

TEST_F(FaceTexts, EveryLetterStaysOnTheFaceAndAboveItsBand) {
  struct Case {
    const char* what;
    RoundFace face;
    std::string text;
  };
  const Case cases[] = {
      {"one word", {50, -50, 50}, "AB"},
      {"a sentence", {60, -60, 60}, "THE CAT SAT ON THE MAT AND THE DOG SAT BY THE DOOR"},
      {"a long text on a face cut by a medallion", {80, -80, 30},
       "AN OLD LEGEND SAYS THE CITY WAS FOUNDED BY TWIN BROTHERS AND A WOLF LOOKED AFTER THEM"},
      {"words of every length", {70, -70, 70}, "A BB CCC DDDD EEEEE FFFFFF GGGGGGG HH I JJJ KKKK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FaceText set = setOnFace(*font, c.text, 10, 4, c.face);
    ASSERT_TRUE(set.fits);
    EXPECT_EQ(letters(set.text), letters(c.text)) << "every word is set";
    EXPECT_EQ(strayLetter(set, c.face), "");
  }
}

TEST_F(FaceTexts, ShortTextsKeepTheirSizeAndLongOnesGetSmaller) {
  const RoundFace face{60, -60, 60};
  const FaceText word = setOnFace(*font, "CAT", 10, 4, face);
  EXPECT_EQ(word.fontSize, 10);
  EXPECT_EQ(word.lines, 1);
  EXPECT_EQ(word.middle, 0) << "on the middle of the face";
  EXPECT_EQ(setOnFace(*font, "CAT", 10, 4, RoundFace{60, -60, 0}).middle, -6)
      << "as near the middle as a band ending there allows";

  // Eighteen words of 50 points: a face 120 across has room for twelve of
  // them at size 10 (one or two a line), for all only in smaller letters.
  std::string many = "ABCDE";
  for (int i = 1; i < 18; ++i) many += " ABCDE";
  const FaceText smaller = setOnFace(*font, many, 10, 4, face);
  ASSERT_TRUE(smaller.fits);
  EXPECT_LT(smaller.fontSize, 10);
  EXPECT_EQ(strayLetter(smaller, face), "");
}

TEST_F(FaceTexts, ATextThatNeverFitsIsGivenAsItIsAtTheSmallestSize) {
  const RoundFace face{20, -20, 20};
  const FaceText set = setOnFace(*font, "ABCDEFGHIJKL MNOP", 10, 8, face);
  EXPECT_FALSE(set.fits);
  EXPECT_EQ(set.text, "ABCDEFGHIJKL MNOP");
  EXPECT_EQ(set.fontSize, 8);
}

}  // namespace
}  // namespace vostrelka::testing
