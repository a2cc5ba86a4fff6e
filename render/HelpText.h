#pragma once

#include "Color.h"
#include "Material.h"

#include <array>
#include <string_view>

// The help page's fixed words: what each material does, in the order of the
// keys that choose them, and the two tips.
struct MaterialNote {
    Material material;
    char key;               // the default key that chooses it
    std::string_view name;
    std::string_view words;
};

const std::array<MaterialNote, 9>& materialNotes();
const std::array<std::string_view, 2>& helpTips();

// The colour of a material's swatch on the help page: its own colour,
// opaque; Empty shows the dark of an open cave.
Color helpSwatchColor(Material material);
