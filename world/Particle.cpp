#include "Particle.h"

#include <mutex>

ParticleGrid* Particle::grid = nullptr;

namespace {

std::mutex sharedShadesLock;
Mt19937 sharedShades; // default seed 5489
thread_local Mt19937* threadShades = nullptr;

// The lock only keeps a stray draw from another thread safe; the order is
// fixed because such a thread brings its own generator.
std::int32_t drawDirtShade()
{
    if (threadShades != nullptr)
        return dirtShadeDist(*threadShades);
    const std::lock_guard guard(sharedShadesLock);
    return dirtShadeDist(sharedShades);
}

Color shadedDirt()
{
    const std::int32_t blue = drawDirtShade();
    const std::int32_t green = drawDirtShade();
    const std::int32_t red = drawDirtShade();
    return Color{static_cast<std::uint8_t>(160 + red), static_cast<std::uint8_t>(82 + green),
                 static_cast<std::uint8_t>(45 + blue), 255};
}

} // namespace

void seedDirtShades(const Mt19937& stream)
{
    const std::lock_guard guard(sharedShadesLock);
    sharedShades = stream;
}

Mt19937 dirtShadesNow()
{
    const std::lock_guard guard(sharedShadesLock);
    return sharedShades;
}

void restoreDirtShades(const Mt19937& shades)
{
    const std::lock_guard guard(sharedShadesLock);
    sharedShades = shades;
}

DirtShadesFrom::DirtShadesFrom(Mt19937& rng) : previous(threadShades) { threadShades = &rng; }

DirtShadesFrom::~DirtShadesFrom() { threadShades = previous; }

Color creationColor(Material material)
{
    switch (material) {
    case Material::Empty: return {0, 0, 0, 0};
    case Material::Dirt: return shadedDirt();
    case Material::Sand: return {254, 254, 0, 255};
    case Material::Stone: return {222, 222, 222, 255};
    case Material::Plant: return {0, 128, 0, 255};
    case Material::Water: return {0, 100, 254, 200};
    case Material::Acid: return {0, 254, 0, 200};
    case Material::Oil: return {178, 34, 34, 200};
    case Material::Fire: return {254, 0, 0, 200};
    }
    return {0, 0, 0, 255};
}

// The set palette uses a full 255 where the creation palette stops at 254:
// a red channel of 255 is what the drill enemies take for a beam mark.
Color setColor(Material material, Color unchanged)
{
    switch (material) {
    case Material::Empty: return {0, 0, 0, 0};
    case Material::Dirt: return {160, 82, 45, 255};
    case Material::Sand: return {255, 255, 0, 255};
    case Material::Stone: return {222, 222, 222, 255};
    case Material::Plant: return {0, 128, 0, 255};
    case Material::Water: return {0, 100, 255, 200};
    case Material::Acid: return {0, 255, 0, 200};
    case Material::Oil: return {178, 34, 34, 200};
    case Material::Fire: return {255, 0, 0, 200};
    }
    return unchanged;
}

Particle::Particle(Material material, std::int32_t x, std::int32_t y, std::int32_t velX, std::int32_t velY,
                   std::int32_t life)
    : material(material), x(x), y(y), velX(velX), velY(velY), life(life), color(creationColor(material))
{
}

// The record alone: a particle of the world is changed through its grid
// (ParticleGrid::setMaterialAt, damageAt), which keeps its cell's bytes too.
void Particle::setMaterial(Material newMaterial)
{
    material = newMaterial;
    color = setColor(newMaterial, color);
}

void Particle::damage(std::int32_t amount)
{
    life -= amount;
    if (life < 0)
        setMaterial(Material::Empty);
}
