#pragma once
// Font sets and the SDL_ttf fonts made from them. A set is a family with a regular and a bold
// face, found through fontconfig or in its Debian install folder. Face files are read into memory
// once; fonts are opened from that memory per (set, bold, pixel size, outline) and kept in a small
// LRU, so animating a label's size does not pile up open fonts.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontSetInfo {
  std::string family;       ///< fontconfig family name, e.g. "DejaVu Sans"
  std::string package;      ///< Debian package that ships the faces, named in errors
  std::string directory;    ///< where that package installs them
  std::string regularFile;
  std::string boldFile;
};

class FontLibrary {
 public:
  static constexpr int kDefaultSet = 0;      ///< DejaVu Sans
  static constexpr int kLiberationSans = 1;  ///< Liberation Sans
  /// An open font with its glyph cache holds a quarter of a megabyte; lines drawn from glyph
  /// strikes need none, so only lines drawn whole (titles, shadows) keep fonts open.
  static constexpr int kMaxOpenFonts = 32;

  /// DejaVu Sans then Liberation Sans, in the order of the constants above.
  static std::vector<FontSetInfo> StandardSets();

  explicit FontLibrary(std::vector<FontSetInfo> sets = StandardSets(), bool useFontconfig = true);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  int SetCount() const { return static_cast<int>(sets_.size()); }
  const FontSetInfo* Set(int set) const;
  /// Index of the set with this family (case-insensitive), or -1 and a message listing the sets.
  int FindSet(std::string_view family, std::string* error = nullptr) const;

  /// Face file of a set, located on first use. Empty, with a message naming the Debian package,
  /// when it cannot be found.
  std::string FacePath(int set, bool bold, std::string* error = nullptr);

  /// Cached font; null with a message for a bad set, a missing face or a failed open. The font
  /// stays valid until kMaxOpenFonts other fonts have been asked for since its last use.
  TTF_Font* Font(int set, bool bold, int pixelSize, int outline = 0, std::string* error = nullptr);

  /// A font of the caller's own, outside the cache (close it with TTF_CloseFont before the
  /// library goes): for a one-off use whose glyph cache should not stay open. Null as Font().
  TTF_Font* OpenUncached(int set, bool bold, int pixelSize, int outline = 0, std::string* error = nullptr);

  /// The face file's bytes (read on first use), for code that shapes with the same face; empty
  /// when it cannot be found. They live as long as the library.
  std::span<const std::uint8_t> FaceBytes(int set, bool bold);

  int OpenFontCount() const { return static_cast<int>(fonts_.size()); }

 private:
  struct Face {
    bool located = false;
    std::string path;
    std::string error;
    std::vector<std::uint8_t> bytes;  // the whole file; fonts read from it lazily
  };
  struct OpenFont {
    TTF_Font* font = nullptr;
    std::uint64_t lastUse = 0;
  };
  Face* LocateFace(int set, bool bold, std::string* error);

  std::vector<FontSetInfo> sets_;
  std::vector<Face> faces_;  // two per set: regular, bold
  std::unordered_map<std::uint64_t, OpenFont> fonts_;
  std::uint64_t useClock_ = 0;
  bool useFontconfig_;
  bool ttfReady_ = false;
  std::string ttfError_;
};

}  // namespace engine
