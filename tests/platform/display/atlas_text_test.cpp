// Texture atlases, sub-textures, bitmap fonts and text layout.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/display/bitmap_font.h"
#include "platform/display/image.h"
#include "platform/display/movie_clip.h"
#include "platform/display/text_field.h"
#include "platform/display/texture_atlas.h"
#include "platform/runtime/trace.h"
#include "test_support.h"

using namespace disp;

namespace {

std::string readData(const std::string& name) { return vktest::readText(std::string(VK_TEST_DATA_DIR) + "/" + name); }

const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<TextureAtlas imagePath="ui.png">
  <SubTexture name="coin_10" x="0" y="0" width="20" height="20"/>
  <SubTexture name="coin_2" x="20" y="0" width="20" height="20"/>
  <SubTexture name="coin_1" x="40" y="0" width="20" height="20"/>
  <SubTexture name="bt/close" x="0" y="20" width="30" height="10" frameX="-2" frameY="-4" frameWidth="36" frameHeight="16"/>
  <SubTexture name="tall" x="60" y="0" width="10" height="40" rotated="true"/>
</TextureAtlas>)";

}  // namespace

TEST(Atlas, ParsesRegionsFramesAndRotation) {
  auto atlas = TextureAtlas::create(Texture::empty(100, 100), kAtlas);
  // trimmed: the texture has the frame's size; the pixels sit inside it
  auto close = atlas->getTexture("bt/close");
  ASSERT_TRUE(close);
  EXPECT_DOUBLE_EQ(close->width(), 36);
  EXPECT_DOUBLE_EQ(close->height(), 16);
  EXPECT_DOUBLE_EQ(close->contentWidth(), 30);
  ASSERT_TRUE(close->frame());
  EXPECT_DOUBLE_EQ(close->frame()->x, -2);
  EXPECT_DOUBLE_EQ(close->frame()->y, -4);
  // rotated: stored turned, so width and height swap
  auto tall = atlas->getTexture("tall");
  EXPECT_TRUE(atlas->getRotation("tall"));
  EXPECT_DOUBLE_EQ(tall->width(), 40);
  EXPECT_DOUBLE_EQ(tall->height(), 10);
  // its top-left shows the stored region's top-right corner
  const Point* uv = tall->rootUVs();
  EXPECT_DOUBLE_EQ(uv[0].x, 0.7);
  EXPECT_DOUBLE_EQ(uv[0].y, 0.0);
  EXPECT_DOUBLE_EQ(uv[1].x, 0.7);  // top-right: bottom-right of the region
  EXPECT_DOUBLE_EQ(uv[1].y, 0.4);
  EXPECT_DOUBLE_EQ(uv[2].x, 0.6);  // bottom-left: top-left of the region
  EXPECT_DOUBLE_EQ(uv[2].y, 0.0);
  EXPECT_EQ(atlas->getTexture("missing"), nullptr);
  EXPECT_EQ(atlas->getFrame("coin_1"), nullptr);
}

TEST(Atlas, TexturesByPrefixSortedByName) {
  auto atlas = TextureAtlas::create(Texture::empty(100, 100), kAtlas);
  EXPECT_EQ(atlas->getNames("coin_"), (std::vector<std::string>{"coin_1", "coin_10", "coin_2"}));
  auto textures = atlas->getTextures("coin_");
  ASSERT_EQ(textures.size(), 3u);
  EXPECT_DOUBLE_EQ(textures[0]->region().x, 40);
  EXPECT_DOUBLE_EQ(textures[1]->region().x, 0);
  EXPECT_DOUBLE_EQ(textures[2]->region().x, 20);
  EXPECT_EQ(atlas->getNames().size(), 5u);
  EXPECT_TRUE(atlas->getTextures("nothing").empty());
}

TEST(Atlas, RegionsChangeInPlaceAndNewAtlasesShareTheTexture) {
  auto atlas = TextureAtlas::create(Texture::empty(100, 100), kAtlas);
  auto before = atlas->getTexture("coin_1");
  Rectangle* r = atlas->getRegion("coin_1");
  ASSERT_TRUE(r);
  r->x += 2;
  r->width -= 4;
  auto after = atlas->getTexture("coin_1");
  EXPECT_DOUBLE_EQ(after->width(), 16);
  EXPECT_DOUBLE_EQ(after->region().x, 42);
  EXPECT_DOUBLE_EQ(before->width(), 20);  // textures already taken keep their region

  auto sub = std::make_shared<TextureAtlas>(atlas->texture());
  for (auto& n : atlas->getNames("coin_"))
    sub->addRegion(n.substr(5), *atlas->getRegion(n), std::nullopt, atlas->getRotation(n));
  EXPECT_EQ(sub->getNames(), (std::vector<std::string>{"1", "10", "2"}));
  EXPECT_EQ(sub->texture(), atlas->texture());
  EXPECT_EQ(atlas->getNames().size(), 5u);
}

TEST(Atlas, ScaleAndBadInput) {
  // values are pixels; a texture of scale 2 halves them
  auto atlas = TextureAtlas::create(Texture::empty(50, 50, 2), kAtlas);
  EXPECT_DOUBLE_EQ(atlas->getRegion("coin_2")->x, 10);
  EXPECT_DOUBLE_EQ(atlas->getTexture("bt/close")->width(), 18);
  std::vector<std::string> lines;
  rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  auto bad = TextureAtlas::create(Texture::empty(10, 10), "<TextureAtlas><SubTexture name=");
  rt::setTraceSink({});
  EXPECT_TRUE(bad->getNames().empty());
  EXPECT_FALSE(lines.empty());
}

TEST(Image, SizeFollowsTextureOnlyWhenReadjusted) {
  auto atlas = TextureAtlas::create(Texture::empty(100, 100), kAtlas);
  auto img = Image::create(atlas->getTexture("coin_1"));
  EXPECT_DOUBLE_EQ(img->width(), 20);
  img->setTexture(atlas->getTexture("bt/close"));
  EXPECT_DOUBLE_EQ(img->width(), 20);
  img->readjustSize();
  EXPECT_DOUBLE_EQ(img->width(), 36);
  EXPECT_DOUBLE_EQ(img->height(), 16);
  img->setSmoothing("none");
  EXPECT_EQ(img->smoothing(), "none");
  img->setSmoothing("blurry");
  EXPECT_EQ(img->smoothing(), "none");
}

TEST(MovieClip, FramesLoopingAndCompleteOverALongAdvance) {
  std::vector<TexturePtr> frames;
  for (int i = 0; i < 4; ++i) frames.push_back(Texture::empty(10, 10));
  auto mc = MovieClip::create(frames, 10);  // 0.1 s per frame, 0.4 s in all
  int completes = 0;
  mc->addEventListener(events::COMPLETE, [&](Event&) { ++completes; });
  mc->setLoop(false);
  mc->advanceTime(0.25);
  EXPECT_EQ(mc->currentFrame(), 2);
  EXPECT_EQ(mc->texture(), frames[2]);
  mc->advanceTime(10);  // far beyond the end: stops on the last frame, one "complete"
  EXPECT_EQ(mc->currentFrame(), 3);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(mc->isComplete());
  mc->advanceTime(1);
  EXPECT_EQ(completes, 1);

  mc->stop();
  EXPECT_EQ(mc->currentFrame(), 0);
  EXPECT_FALSE(mc->isPlaying());
  mc->advanceTime(1);
  EXPECT_EQ(mc->currentFrame(), 0);

  mc->setLoop(true);
  mc->play();
  mc->advanceTime(0.45);  // wraps once
  EXPECT_EQ(mc->currentFrame(), 0);
  EXPECT_EQ(completes, 2);
  mc->setCurrentFrame(3);
  EXPECT_NEAR(mc->currentTime(), 0.3, 1e-12);
  mc->setFps(20);
  EXPECT_NEAR(mc->totalTime(), 0.2, 1e-12);
  EXPECT_EQ(mc->numFrames(), 4);

  auto empty = MovieClip::create({}, 10);
  empty->advanceTime(1);  // no frames: nothing happens
  EXPECT_EQ(empty->numFrames(), 0);
}

// ---------------------------------------------------------------- fonts

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // glyphs: "A" and "B" 8 wide (advance 10, x offset 1), "i" 2 wide
    // (advance 4), space advance 5; kerning A->B -2; line height 12; size 10
    font = BitmapFont::create(Texture::empty(32, 16), readData("font.fnt"));
    TextField::registerBitmapFont(font);
  }
  void TearDown() override { TextField::unregisterAllBitmapFonts(); }

  TextLayout lay(std::string_view text, double w, double h, const char* hAlign = "left",
                 const char* vAlign = "top", double size = -1) {
    TextLayoutOptions o;
    o.width = w;
    o.height = h;
    o.hAlign = hAlign;
    o.vAlign = vAlign;
    o.fontSize = size;
    return font->layout(text, o);
  }
  BitmapFontPtr font;
};

TEST_F(FontTest, ParsesTheFont) {
  EXPECT_EQ(font->name(), "Tiny");
  EXPECT_DOUBLE_EQ(font->size(), 10);
  EXPECT_DOUBLE_EQ(font->lineHeight(), 12);
  ASSERT_TRUE(font->getChar('B'));
  EXPECT_DOUBLE_EQ(font->getChar('B')->getKerning('A'), -2);
  EXPECT_EQ(font->getChar(' ')->texture, nullptr);
  EXPECT_EQ(TextField::getBitmapFont("Tiny"), font);
}

TEST_F(FontTest, GlyphsOfATrimmedRotatedPage) {
  // the page sits trimmed by 2 on the left and rotated in an atlas
  TextureAtlas atlas(Texture::empty(100, 100), R"(<TextureAtlas>
      <SubTexture name="page" x="50" y="10" width="16" height="30" frameX="-2" frameY="0" frameWidth="32" frameHeight="16" rotated="true"/>
    </TextureAtlas>)");
  auto page = atlas.getTexture("page");
  auto f = BitmapFont::create(page, readData("font.fnt"));
  const BitmapChar* b = f->getChar('B');  // x 8 in the page: 6 in the trimmed pixels
  ASSERT_TRUE(b && b->texture);
  EXPECT_DOUBLE_EQ(b->texture->region().x, 6);
  // its top-left pixel: page content (6, 0) -> stored at (66 - 0, 10 + 6)
  const Point* uv = b->texture->rootUVs();
  EXPECT_DOUBLE_EQ(uv[0].x, 0.66);
  EXPECT_DOUBLE_EQ(uv[0].y, 0.16);
}

TEST_F(FontTest, KerningAndWrapAtSpaces) {
  TextLayout one = lay("AB AB", 100, 100);
  ASSERT_EQ(one.chars.size(), 4u);  // the space draws nothing
  EXPECT_DOUBLE_EQ(one.chars[0].x, 1);
  EXPECT_DOUBLE_EQ(one.chars[1].x, 9);   // 10 - 2 kerning + 1
  EXPECT_DOUBLE_EQ(one.chars[2].x, 24);  // 18 + 5 space + 1
  EXPECT_EQ(one.numLines, 1);
  EXPECT_DOUBLE_EQ(one.textWidth, 41);

  TextLayout two = lay("AB AB", 30, 100);
  EXPECT_EQ(two.numLines, 2);
  ASSERT_EQ(two.chars.size(), 4u);
  EXPECT_DOUBLE_EQ(two.chars[2].x, 1);
  EXPECT_DOUBLE_EQ(two.chars[2].y, 12 + 2);
  EXPECT_DOUBLE_EQ(two.textWidth, 18);

  // a word wider than the box breaks between letters
  TextLayout word = lay("AAAA", 25, 100);
  EXPECT_EQ(word.numLines, 2);
  EXPECT_DOUBLE_EQ(word.chars[2].y, 14);
}

TEST_F(FontTest, LineBreaks) {
  struct Case {
    const char* text;
    int lines;
  };
  const Case cases[] = {{"A\nB", 2}, {"A\rB", 2}, {"A\r\nB", 2}, {"A\n\nB", 3}, {"A\r\rB", 3}, {"AB", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayout l = lay(c.text, 100, 100);
    EXPECT_EQ(l.numLines, c.lines);
    ASSERT_EQ(l.chars.size(), c.lines == 1 ? 2u : 2u);
    EXPECT_DOUBLE_EQ(l.chars.back().y, (c.lines - 1) * 12 + 2);
    EXPECT_DOUBLE_EQ(l.chars.back().x, c.lines == 1 ? 9 : 1);  // no kerning across a break
  }
}

TEST_F(FontTest, Alignment) {
  // one line "A": 10 wide, 12 high, in a 50 x 40 box
  struct Case {
    const char *h, *v;
    double x, y;
  };
  const Case cases[] = {{"left", "top", 1, 2},     {"center", "top", 21, 2},      {"right", "top", 41, 2},
                        {"left", "center", 1, 16}, {"center", "center", 21, 16}, {"right", "bottom", 41, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.h) + "/" + c.v);
    TextLayout l = lay("A", 50, 40, c.h, c.v);
    ASSERT_EQ(l.chars.size(), 1u);
    EXPECT_DOUBLE_EQ(l.chars[0].x, c.x);
    EXPECT_DOUBLE_EQ(l.chars[0].y, c.y);
  }
  // every line is aligned on its own
  TextLayout l = lay("AB\nA", 50, 40, "right", "top");
  EXPECT_DOUBLE_EQ(l.chars[0].x, 50 - 18 + 1);
  EXPECT_DOUBLE_EQ(l.chars[2].x, 50 - 10 + 1);
}

TEST_F(FontTest, SizeScalesHeightClipsAndMissingGlyphs) {
  TextLayout big = lay("AB", 100, 100, "left", "top", 20);
  EXPECT_DOUBLE_EQ(big.chars[1].x, 18);
  EXPECT_DOUBLE_EQ(big.chars[1].scale, 2);
  EXPECT_DOUBLE_EQ(big.textHeight, 24);
  // only the lines that fit the height (the first always shows)
  EXPECT_EQ(lay("A\nA\nA", 100, 30).numLines, 2);
  EXPECT_EQ(lay("A\nA\nA", 100, 5).numLines, 1);
  // no glyph for "Z" or "é": nothing drawn, no room taken
  TextLayout missing = lay("AZ\xC3\xA9" "A", 100, 100);
  ASSERT_EQ(missing.chars.size(), 2u);
  EXPECT_DOUBLE_EQ(missing.chars[1].x, 11);
  EXPECT_TRUE(lay("", 100, 100).chars.empty());
}

TEST_F(FontTest, LineHeightsOutOfAnyIntegerRangeAreBounded) {
  // Three lines in a 100 x 30 box: how many fit depends on the line height,
  // whose quotient may lie beyond every integer.
  struct Case {
    const char* lineHeight;
    int lines;
    bool traced;
  };
  const Case cases[] = {{"1e-300", 3, false}, {"0.0000001", 3, false}, {"1e300", 1, false},
                        {"inf", 3, true},     {"nan", 3, true},        {"-1e-300", 3, false}};
  std::string fnt = readData("font.fnt");
  const std::string from = "lineHeight=\"12\"";
  ASSERT_NE(fnt.find(from), std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lineHeight);
    std::string text = fnt;
    text.replace(text.find(from), from.size(), std::string("lineHeight=\"") + c.lineHeight + "\"");
    vktest::TraceCapture traces;
    font = BitmapFont::create(Texture::empty(32, 16), text);
    EXPECT_EQ(traces.contains("line height"), c.traced) << traces.text();
    TextLayout l = lay("A\nA\nA", 100, 30);
    EXPECT_EQ(l.numLines, c.lines);
    EXPECT_EQ(l.chars.size(), static_cast<size_t>(c.lines));
  }
  // Set on a loaded font too.
  font->setLineHeight(1e-300);
  EXPECT_EQ(lay("A\nA\nA", 100, 30).numLines, 3);
  EXPECT_EQ(lay("A\nA\nA", 100, -30).numLines, 1);
}

TEST_F(FontTest, TextFieldAutoSizeTextBoundsAndSharedLineHeight) {
  auto tf = TextField::create(30, 0, "AB AB", "Tiny", 10);
  tf->setAutoSize(auto_size::VERTICAL);
  tf->setHAlign("left");
  EXPECT_DOUBLE_EQ(tf->height(), 24);
  EXPECT_DOUBLE_EQ(tf->width(), 30);
  Rectangle tb = tf->textBounds();
  EXPECT_DOUBLE_EQ(tb.x, 1);
  EXPECT_DOUBLE_EQ(tb.y, 2);
  EXPECT_DOUBLE_EQ(tb.bottom(), 12 + 2 + 10);
  // the font's line height is shared: every field follows a change
  font->setLineHeight(20);
  EXPECT_DOUBLE_EQ(tf->height(), 40);
  EXPECT_DOUBLE_EQ(tf->textBounds().bottom(), 20 + 2 + 10);

  auto wide = TextField::create(0, 30, "AB", "Tiny", 20);
  wide->setAutoSize(auto_size::HORIZONTAL);
  EXPECT_DOUBLE_EQ(wide->width(), 36);
  // a fixed box keeps its size whatever the text; its size setters do not scale
  auto box = TextField::create(100, 50, "A", "Tiny", 10);
  box->setWidth(60);
  EXPECT_DOUBLE_EQ(box->width(), 60);
  EXPECT_DOUBLE_EQ(box->scaleX(), 1);
  EXPECT_DOUBLE_EQ(box->textBounds().x, 25 + 1);

  std::vector<std::string> lines;
  rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  auto none = TextField::create(100, 50, "A", "NoSuchFont");
  EXPECT_TRUE(none->layout().chars.empty());
  rt::setTraceSink({});
  EXPECT_EQ(lines.size(), 1u);
}
