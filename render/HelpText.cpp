/*
 * Holds the help page's wording in static tables handed out by reference, and picks the colour
 * shown beside each material. That colour comes from swatchColor, with openSpace filling in where
 * it gives none, which is for Empty alone.
 */
#include "HelpText.h"

#include "HudMath.h"

namespace {

const Color openSpace{40, 20, 10, 255}; // the world area's own background

} // namespace

const std::array<MaterialNote, 9>& materialNotes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A row too few would still compile and leave a blank last entry.
    static const std::array<MaterialNote, 9> notes{{
        {Material::Empty, '1', "Empty", "open space; sprays nothing"},
        {Material::Dirt, '2', "Dirt", "the ground; caves in unheld"},
        {Material::Water, '3', "Water", "flows; you swim in it"},
        {Material::Acid, '4', "Acid", "bright green; eats ground"},
        {Material::Oil, '5', "Oil", "dark red; floats, burns"},
        {Material::Fire, '6', "Fire", "rises, spreads; it hurts"},
        {Material::Plant, '7', "Plant", "drinks water to grow; burns"},
        {Material::Stone, '8', "Stone", "falls; the beam glances off"},
        {Material::Sand, '9', "Sand", "falls and piles up"},
    }};
    return notes;
}

const std::array<std::string_view, 2>& helpTips()
{
    static const std::array<std::string_view, 2> tips{
        "Sweep the beam from side to side to open a shaft wide enough to fall through.",
        "Health and air only fall; a run ends when you close the window.",
    };
    return tips;
}

Color helpSwatchColor(Material material)
{
    return swatchColor(material).value_or(openSpace);
}
