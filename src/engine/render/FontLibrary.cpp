/*
 * Finds font files, reads each into memory once and opens SDL_ttf fonts from those bytes. Font()
 * looks in the cache first, then has LocateFace load the face, closes the least recently used font
 * if the cache is full, and opens the new one through OpenUncached. Open fonts keep reading from
 * the face's bytes, so the bytes must outlive them. Failures come back as null or empty results,
 * with a message where the caller passed a string for it.
 */
#include "engine/render/FontLibrary.hpp"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// The casts matter: std::tolower is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsFile(const std::string& path) {
  // Passing an error_code makes the check return false on a file system error instead of throwing.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

/// The file fontconfig picks for the family, or "" when its best match is another family or the
/// wrong weight (fontconfig always answers with *some* font).
std::string FontconfigFace(const std::string& family, bool bold) {
#ifdef __EMSCRIPTEN__
  // The page has no fontconfig; its font files are packed at the sets' own folders.
  (void)family, (void)bold;
  return {};
#else
  static const bool ready = FcInit() == FcTrue;
  if (!ready) return {};
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return {};
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  // Both substitutions must run before FcFontMatch. They can add fallback families to the pattern,
  // which is one reason the match has to be checked against the requested name below.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return {};

  std::string path;
  bool familyMatches = false;
  FcChar8* value = nullptr;
  // A font can list several family names, so each is compared, not just the first.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    if (SameName(reinterpret_cast<const char*>(value), family)) familyMatches = true;
  int weight = 0, slant = 0;
  bool weightMatches = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                       (bold ? weight >= FC_WEIGHT_BOLD : weight < FC_WEIGHT_DEMIBOLD);
  // A match that states no slant counts as upright.
  bool upright = FcPatternGetInteger(match, FC_SLANT, 0, &slant) != FcResultMatch || slant == FC_SLANT_ROMAN;
  if (familyMatches && weightMatches && upright && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
    path = reinterpret_cast<const char*>(value);
  // The strings fetched through value belong to match, so path has to be copied out before this.
  FcPatternDestroy(match);
  return IsFile(path) ? path : std::string{};
#endif
}

// Packs the request into separate bit fields: size in bits 0 to 15, outline in 16 to 30, bold in
// 31 and the set from 32 up. Set 1, bold, 24 pixels, outline 2 gives (1 << 32) | (1 << 31) | (2 <<
// 16) | 24. The caller must clamp size and outline first, or they would spill into neighbouring
// fields.
std::uint64_t FontKey(int set, bool bold, int pixelSize, int outline) {
  return (static_cast<std::uint64_t>(set) << 32) | (static_cast<std::uint64_t>(bold) << 31) |
         (static_cast<std::uint64_t>(outline) << 16) | static_cast<std::uint64_t>(pixelSize);
}

void SetError(std::string* error, const std::string& message) {
  if (error) *error = message;
}

}  // namespace

std::vector<FontSetInfo> FontLibrary::StandardSets() {
  return {
      {.family = "DejaVu Sans",
       .package = "fonts-dejavu-core",
       .directory = "/usr/share/fonts/truetype/dejavu",
       .regularFile = "DejaVuSans.ttf",
       .boldFile = "DejaVuSans-Bold.ttf"},
      {.family = "Liberation Sans",
       .package = "fonts-liberation2",
       .directory = "/usr/share/fonts/truetype/liberation2",
       .regularFile = "LiberationSans-Regular.ttf",
       .boldFile = "LiberationSans-Bold.ttf"},
  };
}

// faces_ is sized from sets_, not from the moved-from parameter, which works because sets_ is
// declared first and so initialised first.
FontLibrary::FontLibrary(std::vector<FontSetInfo> sets, bool useFontconfig)
    : sets_(std::move(sets)), faces_(sets_.size() * 2), useFontconfig_(useFontconfig) {
  // TTF_Init counts its calls, so every library pairs one with its own TTF_Quit.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) ttfError_ = std::string("SDL_ttf failed to start: ") + TTF_GetError();
}

FontLibrary::~FontLibrary() {
  // Fonts are closed while SDL_ttf is still running and before the members, including the face
  // bytes they read from, are destroyed.
  for (auto& [key, open] : fonts_) TTF_CloseFont(open.font);
  fonts_.clear();
  if (ttfReady_) TTF_Quit();
}

const FontSetInfo* FontLibrary::Set(int set) const {
  return set >= 0 && set < SetCount() ? &sets_[static_cast<size_t>(set)] : nullptr;
}

int FontLibrary::FindSet(std::string_view family, std::string* error) const {
  for (int i = 0; i < SetCount(); ++i)
    if (SameName(sets_[static_cast<size_t>(i)].family, family)) return i;
  std::string known;
  for (const FontSetInfo& s : sets_) known += (known.empty() ? "" : ", ") + s.family;
  SetError(error, "unknown font set '" + std::string(family) + "' (known: " + known + ")");
  return -1;
}

// Searches and reads a face at most once, then answers from the stored result, success or failure.
// The returned pointer stays good because faces_ is not resized after construction.
FontLibrary::Face* FontLibrary::LocateFace(int set, bool bold, std::string* error) {
  const FontSetInfo* info = Set(set);
  if (!info) {
    SetError(error, "font set " + std::to_string(set) + " does not exist (there are " +
                        std::to_string(SetCount()) + ")");
    return nullptr;
  }
  // Faces lie in pairs, so set 1 has its regular face at index 2 and its bold one at 3.
  Face& face = faces_[static_cast<size_t>(set) * 2 + (bold ? 1 : 0)];
  if (!face.located) {
    // Set before the search, so a missing face is not looked for again; a font installed later
    // goes unnoticed by this library object.
    face.located = true;
    const std::string& file = bold ? info->boldFile : info->regularFile;
    std::string path = useFontconfig_ ? FontconfigFace(info->family, bold) : std::string{};
    if (path.empty() && IsFile(info->directory + "/" + file)) path = info->directory + "/" + file;
    std::ifstream in(path, std::ios::binary);
    if (!path.empty() && in) face.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Empty bytes cover a file that was not found, could not be read or has no content.
    if (face.bytes.empty()) {
      face.error = "font '" + info->family + (bold ? " Bold" : "") + "' not found (" + file +
                   " is not known to fontconfig nor in " + info->directory +
                   "): install the Debian package " + info->package;
    } else {
      face.path = path;
    }
  }
  if (!face.error.empty()) {
    SetError(error, face.error);
    return nullptr;
  }
  return &face;
}

std::string FontLibrary::FacePath(int set, bool bold, std::string* error) {
  Face* face = LocateFace(set, bold, error);
  return face ? face->path : std::string{};
}

std::span<const std::uint8_t> FontLibrary::FaceBytes(int set, bool bold) {
  Face* face = LocateFace(set, bold, nullptr);
  return face ? std::span<const std::uint8_t>(face->bytes) : std::span<const std::uint8_t>{};
}

TTF_Font* FontLibrary::Font(int set, bool bold, int pixelSize, int outline, std::string* error) {
  if (!ttfReady_) {
    SetError(error, ttfError_);
    return nullptr;
  }
  // The limits match the field widths in FontKey, so two different clamped requests cannot share a
  // key.
  pixelSize = std::clamp(pixelSize, 1, 0xFFFF);
  outline = std::clamp(outline, 0, 0x7FFF);
  std::uint64_t key = FontKey(set, bold, pixelSize, outline);
  ++useClock_;
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUse = useClock_;
    return it->second.font;
  }
  // Checked before making room, so a request for a missing face does not cost another font its
  // place.
  if (!LocateFace(set, bold, error)) return nullptr;

  // Closing the font with the smallest lastUse invalidates any pointer a caller still holds to it.
  // The scan is linear, but over at most kMaxOpenFonts entries.
  if (static_cast<int>(fonts_.size()) >= kMaxOpenFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  TTF_Font* font = OpenUncached(set, bold, pixelSize, outline, error);
  // Failed opens are not cached, so the next request tries again.
  if (font) fonts_.emplace(key, OpenFont{font, useClock_});
  return font;
}

TTF_Font* FontLibrary::OpenUncached(int set, bool bold, int pixelSize, int outline, std::string* error) {
  if (!ttfReady_) {
    SetError(error, ttfError_);
    return nullptr;
  }
  // Clamped here as well because callers can come in directly, without passing through Font().
  pixelSize = std::clamp(pixelSize, 1, 0xFFFF);
  outline = std::clamp(outline, 0, 0x7FFF);
  Face* face = LocateFace(set, bold, error);
  if (!face) return nullptr;
  // freesrc = 1 closes the RWops with the font; the bytes themselves stay owned by the face.
  SDL_RWops* rw = SDL_RWFromConstMem(face->bytes.data(), static_cast<int>(face->bytes.size()));
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (!font) {
    SetError(error, "cannot open " + face->path + ": " + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  return font;
}

}  // namespace engine
