#pragma once

#include "engine/FontRasterizer.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// Draws text with FreeType from TrueType files of the asset root. Lines break at "\n" and, inside a box
// of fixed width, between words; a word wider than the box is broken between letters.
class FreeTypeFonts : public FontRasterizer {
public:
    FreeTypeFonts();
    ~FreeTypeFonts() override;
    FreeTypeFonts(const FreeTypeFonts&) = delete;
    FreeTypeFonts& operator=(const FreeTypeFonts&) = delete;

    RefPtr<Texture2D> render(const TextRequest& request) override;

private:
    struct Face;
    Face* face(const std::string& path);

    void* mLibrary = nullptr;  // FT_Library, kept out of the header
    std::map<std::string, std::unique_ptr<Face>> mFaces;
};

}  // namespace engine
