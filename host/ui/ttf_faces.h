// Open SDL2_ttf faces of one family, regular and bold, by pixel size: each size is opened once and kept.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace host {

class TtfFaces {
  public:
    // An empty bold file gives bold text a synthesised bold of the regular face.
    TtfFaces(std::string regularFile, std::string boldFile);
    ~TtfFaces();
    TtfFaces(const TtfFaces&) = delete;
    TtfFaces& operator=(const TtfFaces&) = delete;

    // DejaVu Sans, regular and bold, as fontconfig finds them (looked up once per process).
    static std::unique_ptr<TtfFaces> FromSystemFont();

    // Null for sizes below 1, without a font file, or when the file cannot be opened (logged once per
    // file; the failure is remembered, so it is not retried every frame).
    TTF_Font* Get(int pixelSize, bool bold);

  private:
    // The whole file, read once: the faces read glyphs from memory, never from the disk during a frame.
    const std::vector<char>* Bytes(const std::string& file);

    std::string regularFile_;
    std::string boldFile_;
    bool ready_ = false;
    std::map<std::string, std::vector<char>> bytes_;  // declared before the faces that read them
    std::map<std::pair<int, bool>, TTF_Font*> open_;
    std::set<std::string> reported_;
};

}  // namespace host
