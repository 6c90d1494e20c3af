/*
 * Parses, lays out and draws rich text, repeating the costly steps only when their inputs change.
 * Runs parses again when the text or the richText switch differs and raises textVersion_, which
 * the layout and auto-size keys both include. Draw calls Runs first, measures its box in pixels,
 * settles the font size and then draws what LayoutAt returns. Sizes are held in canvas units and
 * become pixels through UnitPixels.
 */
#include "engine/ui/Label.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiQuad.hpp"

namespace engine {

const std::vector<RichRun>& Label::Runs() {
  // parsed_ covers the first call, when an empty text would otherwise look already parsed.
  if (!parsed_ || parsedText_ != text || parsedRich_ != richText) {
    // The copy must be taken before parsing: the runs point into parsedText_, so they outlast
    // later edits to text.
    parsedText_ = text;
    parsedRich_ = richText;
    parsed_ = true;
    ++textVersion_;
    if (richText) {
      ParseRichText(parsedText_, runs_);
    } else {
      runs_.clear();
      if (!parsedText_.empty()) runs_.push_back({RichRun::Kind::Text, parsedText_, -1, {}});
    }
  }
  return runs_;
}

float Label::UnitPixels() {
  // The length of the transformed up vector is the vertical scale, which rotation in the screen
  // plane does not change. A non-finite scale becomes 0, on which callers give up.
  Vector3 up = transform().TransformVector({0.0f, 1.0f, 0.0f});
  float s = Vector2{up.x, up.y}.magnitude();
  return std::isfinite(s) ? s : 0.0f;
}

TextLayoutSettings Label::Settings(float sizeUnits, float unitPixels, float groupAlpha) const {
  TextLayoutSettings s;
  Color base = DrawColor();
  base.a *= groupAlpha;
  s.format.fontSet = fontSet;
  s.format.bold = bold;
  // A size of 36 units at 1.5 pixels per unit is laid out at 54 pixels.
  s.format.size = sizeUnits * unitPixels;
  s.format.color = base;
  s.format.style = style;
  s.format.effectColor = material.Apply(effectColor);
  s.format.effectSize = effectSize > 0.0f ? effectSize * unitPixels : 0.0f;
  s.unitPixels = unitPixels;
  const std::string& sheetName = spriteSheet.empty() ? SpriteLibrary::DefaultSheet() : spriteSheet;
  s.sheet = SpriteLibrary::FindSheet(sheetName);
  s.grayIcons = material.grayscale;
  // The backend multiplies icon alpha by the run's colour alpha, which holds every fade already.
  s.iconTint = material.Apply(stateTint).WithAlpha(1.0f);
  // Small enough for std::function to hold without a heap block; used only while laying out,
  // when the label's fields are what they are now.
  s.tagColor = [this, groupAlpha](const Color& c) {
    Color out = material.Apply(c * stateTint);
    // A coloured tag replaces the label's colour but still fades with it: label alpha 0.5 under
    // group alpha 0.5 multiplies the tag's alpha by 0.25.
    out.a *= color.a * groupAlpha;
    return out;
  };
  return s;
}

const TextLayout& Label::LayoutAt(RenderBackend& backend, float sizeUnits, float unitPixels, float maxWidth,
                                  float groupAlpha) {
  // Anything new that Settings reads must be added here too, or a stale layout would be returned.
  // textVersion_ has to be current by now, which is why Draw calls Runs beforehand.
  LayoutKey key{textVersion_,   SpriteLibrary::Version(), sizeUnits, unitPixels,      maxWidth,
                effectSize,     color.a * groupAlpha,     fontSet,   bold,            material.grayscale,
                style,          color,                    effectColor, stateTint};
  if (hasLayout_ && key == layoutKey_) return layout_;
  TextLayoutSettings s = Settings(sizeUnits, unitPixels, groupAlpha);
  s.maxWidth = maxWidth;
  LayoutText(backend, Runs(), s, layout_);
  layoutKey_ = key;
  hasLayout_ = true;
  return layout_;
}

Vector2 Label::PreferredSize(RenderBackend& backend) {
  float unit = UnitPixels();
  if (!(unit > 0.0f)) return {};
  Runs();
  // Laid out into a local, so measuring does not disturb the layout kept for drawing.
  TextLayout layout = LayoutText(backend, runs_, Settings(fontSize, unit, 1.0f));
  return layout.size / unit;
}

void Label::Draw(RenderBackend& backend, float groupAlpha) {
  const std::vector<RichRun>& runs = Runs();
  drawnFontSize_ = fontSize;
  if (runs.empty()) return;
  // Text stays upright: a rotated rect keeps its centre and its unrotated size.
  float unit = UnitPixels();
  if (!(unit > 0.0f)) return;
  RectF local = rectTransform().lastRect();
  ScreenQuad quad = ScreenQuad::Of(transform(), local);
  // The midpoint of a diagonal is the rect's centre whatever its rotation.
  Vector2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
  Vector3 scaleX = transform().TransformVector({1.0f, 0.0f, 0.0f});
  float wPx = local.width * Vector2{scaleX.x, scaleX.y}.magnitude(), hPx = local.height * unit;
  RectF box{centre.x - wPx * 0.5f, centre.y - hPx * 0.5f, wPx, hPx};
  float maxWidth = wrap ? box.width : 0.0f;

  // An unusable size becomes 0 and is stopped by the half-pixel test before drawing.
  float size = std::isfinite(fontSize) && fontSize > 0.0f ? fontSize : 0.0f;
  if (autoSize) {
    // Colours and alpha are left out of this key, so a fading label keeps its size and skips the
    // search, though LayoutAt still lays it out again.
    SizeKey key{textVersion_, SpriteLibrary::Version(), box.width, box.height, unit, fontSizeMin, fontSizeMax,
                fontSet,      bold,                     wrap};
    if (!hasAutoSize_ || !(key == sizeKey_)) {
      float lo = std::max(0.5f, std::min(fontSizeMin, fontSizeMax)), hi = std::max(fontSizeMin, fontSizeMax);
      if (!std::isfinite(lo) || !std::isfinite(hi)) lo = hi = 0.5f;
      // Each probe goes through LayoutAt and replaces the stored layout, so the final call may
      // have to lay out the chosen size again. The half pixel of slack absorbs rounding.
      auto fits = [&](float s) {
        Vector2 sz = LayoutAt(backend, s, unit, maxWidth, groupAlpha).size;
        return sz.x <= box.width + 0.5f && sz.y <= box.height + 0.5f;
      };
      if (fits(hi)) {
        lo = hi;
      } else {
        // Largest fitting size to a twentieth of a unit, never below the minimum.
        for (int i = 0; i < 12 && hi - lo > 0.05f; ++i) {
          // hi has failed the test, while lo has either passed or is still the minimum. For 10 to
          // 72 the gap of 62 falls below 0.05 after 11 halvings.
          float mid = (lo + hi) * 0.5f;
          (fits(mid) ? lo : hi) = mid;
        }
      }
      autoSize_ = lo;
      sizeKey_ = key;
      hasAutoSize_ = true;
    }
    size = autoSize_;
  }
  drawnFontSize_ = size;
  // Text under half a pixel high is skipped; the negated test also stops NaN.
  if (!(size * unit >= 0.5f)) return;
  DrawTextLayout(backend, LayoutAt(backend, size, unit, maxWidth, groupAlpha), box, alignment);
}

void Label::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("text", text);
  v("richText", richText);
  v("fontSet", fontSet);
  v("bold", bold);
  v("fontSize", fontSize);
  v("alignment", alignment);
  v("style", style);
  v("effectColor", effectColor);
  v("effectSize", effectSize);
  v("wrap", wrap);
  v("autoSize", autoSize);
  v("fontSizeMin", fontSizeMin);
  v("fontSizeMax", fontSizeMax);
  v("spriteSheet", spriteSheet);
}

}  // namespace engine
