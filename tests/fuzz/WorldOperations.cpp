#include "WorldOperations.h"

#include "DrillEnemy.h"
#include "GridInvariants.h"
#include "Player.h"
#include "WorldStep.h"

#include <array>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <utility>

namespace {

// Reads the input front to back; past its end every byte reads as zero.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    bool exhausted() const { return at >= size; }
    std::uint8_t next() { return at < size ? data[at++] : 0; }
    // A value in [0, count), from one byte.
    std::int32_t below(std::int32_t count) { return next() % count; }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

constexpr std::int32_t widest = 48;
constexpr std::int32_t tallest = 128; // four step bands
constexpr std::int32_t tallestPattern = 32;
constexpr std::int32_t materialCount = 9;
constexpr std::array<std::int32_t, 4> workerCounts{1, 2, 3, 12};

// The operations, one byte each (its value modulo 16; values that name no
// operation are passed over), followed by their arguments. New kinds take the
// next free value, so that the kept inputs keep their meaning.
constexpr std::uint8_t operationCodes = 16;
enum class Operation : std::uint8_t {
    Step,       // workers, repeats
    Scroll,     // rows
    BeamShot,   // player column, row, aim
    Spray,      // player column, row, aim, material
    SetCell,    // column, row, material, life, velocities
    DamageCell, // column, row, amount
    EnemyBurst, // column, row, kind
    EnemyDrill, // column, row, heading, speed, turn rate, health, target, updates
    Count
};

// One byte of a repeating pattern: the material, then the life; the high bits
// also give a speed when the input asks for moving particles.
Particle patternParticle(std::uint8_t byte, std::int32_t x, std::int32_t y, bool moving)
{
    const auto material = static_cast<Material>(byte % materialCount);
    const std::int32_t life = (byte >> 4) * 16 - 20; // a few below zero, a few beyond a byte
    const std::int32_t velX = moving ? (byte >> 2) % 5 - 2 : 0;
    const std::int32_t velY = moving ? (byte >> 3) % 7 - 3 : 0;
    return Particle(material, x, y, velX, velY, life);
}

// Size, first fill, then a repeating pattern of cells laid over everything
// (or, on a world tall enough for it, the game's own first fill).
std::unique_ptr<ParticleGrid> gridFromBytes(ByteReader& bytes)
{
    const std::int32_t width = 1 + bytes.below(widest);
    const std::int32_t height = 1 + bytes.below(tallest);
    const std::uint8_t how = bytes.next();
    auto grid = std::make_unique<ParticleGrid>(width, height, 1u);
    if ((how & 1) != 0 && height > 75) {
        grid->initialize();
        return grid;
    }
    grid->waitForTerrain();
    std::array<std::uint8_t, tallestPattern> pattern{};
    const std::int32_t length = 1 + bytes.below(tallestPattern);
    for (std::int32_t i = 0; i < length; ++i)
        pattern[static_cast<std::size_t>(i)] = bytes.next();
    for (std::int32_t cell = 0; cell < grid->cellCount(); ++cell)
        grid->setParticle(patternParticle(pattern[static_cast<std::size_t>(cell % length)], cell % width,
                                          cell / width, (how & 2) != 0));
    return grid;
}

class WorldPlay {
public:
    explicit WorldPlay(std::unique_ptr<ParticleGrid> world) : grid(std::move(world))
    {
        Player::grid = grid.get();
        DrillEnemy::grid = grid.get();
    }
    ~WorldPlay()
    {
        Player::grid = nullptr;
        DrillEnemy::grid = nullptr;
    }
    WorldPlay(const WorldPlay&) = delete;
    WorldPlay& operator=(const WorldPlay&) = delete;

    // Runs one operation; false for a byte that names none.
    bool apply(Operation operation, ByteReader& bytes)
    {
        switch (operation) {
        case Operation::Step: step(bytes); return true;
        case Operation::Scroll: scroll(bytes); return true;
        case Operation::BeamShot: shootBeam(bytes); return true;
        case Operation::Spray: spray(bytes); return true;
        case Operation::SetCell: setCell(bytes); return true;
        case Operation::DamageCell: damageCell(bytes); return true;
        case Operation::EnemyBurst: burstEnemy(bytes); return true;
        case Operation::EnemyDrill: driveEnemy(bytes); return true;
        case Operation::Count: break;
        }
        return false; // a value no operation has yet
    }

    std::string brokenInvariant() const
    {
        std::string wrong = gridInconsistency(*grid);
        return wrong.empty() ? unknownMaterial(*grid) : wrong;
    }

private:
    void step(ByteReader& bytes)
    {
        const std::uint8_t byte = bytes.next();
        const std::int32_t workers = workerCounts[byte % workerCounts.size()];
        std::unique_ptr<WorldStep>& stepper = steppers[workers];
        if (!stepper)
            stepper = std::make_unique<WorldStep>(*grid, workers);
        for (std::int32_t repeat = 0; repeat <= (byte >> 2) % 4; ++repeat)
            stepper->run();
    }

    void scroll(ByteReader& bytes)
    {
        const std::uint8_t byte = bytes.next();
        if (grid->height > 1)
            grid->scroll(1 + byte % (grid->height - 1));
    }

    // The body anywhere in the world or partly outside it, aiming any way.
    float placePlayer(ByteReader& bytes)
    {
        player.x = bytes.below(grid->width + 2 * Player::width) - 2 * Player::width;
        player.y = bytes.below(grid->height + Player::height) - Player::height;
        return static_cast<float>(bytes.next()) * 2.0f * std::numbers::pi_v<float> / 256.0f;
    }

    void shootBeam(ByteReader& bytes) { player.dig(placePlayer(bytes)); }

    void spray(ByteReader& bytes)
    {
        const float aim = placePlayer(bytes);
        player.placeMaterial(aim, static_cast<Material>(bytes.below(materialCount)));
    }

    // A cell rewritten as the game's code outside the world does it.
    void setCell(ByteReader& bytes)
    {
        const std::int32_t x = bytes.below(grid->width);
        const std::int32_t y = bytes.below(grid->height);
        const auto material = static_cast<Material>(bytes.below(materialCount));
        const std::int32_t life = bytes.next() * 2 - 100;
        const std::int32_t velX = bytes.below(41) - 20;
        const std::int32_t velY = bytes.below(41) - 20;
        grid->setParticle(Particle(material, x, y, velX, velY, life));
    }

    void damageCell(ByteReader& bytes)
    {
        const std::int32_t x = bytes.below(grid->width);
        const std::int32_t y = bytes.below(grid->height);
        grid->damageAt(x, y, bytes.next());
    }

    // An enemy's top-left cell anywhere in the world or up to 40 cells
    // beyond it, far enough to leave it.
    std::pair<std::int32_t, std::int32_t> enemyCorner(ByteReader& bytes)
    {
        constexpr std::int32_t beyond = 40;
        const std::int32_t x = bytes.below(grid->width + 2 * beyond) - beyond - DrillEnemy::halfSize;
        const std::int32_t y = bytes.below(grid->height + 2 * beyond) - beyond - DrillEnemy::halfSize;
        return {x, y};
    }

    static float angleFrom(std::uint8_t byte)
    {
        return static_cast<float>(byte) * 2.0f * std::numbers::pi_v<float> / 256.0f - std::numbers::pi_v<float>;
    }

    void burstEnemy(ByteReader& bytes)
    {
        const auto [x, y] = enemyCorner(bytes);
        DrillEnemy enemy(x, y, 0.0f, 1.0f, 0.0f, 1, (bytes.next() & 1) != 0);
        enemy.destroy();
    }

    // Several updates of one enemy: drilling, wearing, steering, moving, and
    // perhaps its burst or its leaving the world.
    void driveEnemy(ByteReader& bytes)
    {
        const auto [x, y] = enemyCorner(bytes);
        const float heading = angleFrom(bytes.next());
        const float speed = static_cast<float>(bytes.next()) / 32.0f;
        const float turnRate = static_cast<float>(bytes.next()) / 1024.0f;
        const std::int32_t health = 1 + bytes.next() * 8;
        const float target = angleFrom(bytes.next());
        DrillEnemy enemy(x, y, heading, speed, turnRate, health, (bytes.next() & 1) != 0);
        const std::int32_t updates = 1 + bytes.below(16); // read once: the bytes after it name operations
        for (std::int32_t update = 0; update < updates && enemy.health > 0; ++update)
            enemy.update(target);
    }

    std::unique_ptr<ParticleGrid> grid;
    std::map<std::int32_t, std::unique_ptr<WorldStep>> steppers;
    Player player{0, 0, Player::maxHealth, Player::maxAir};
};

} // namespace

std::string playWorldOperations(const std::uint8_t* data, std::size_t size)
{
    ByteReader bytes(data, size);
    WorldPlay play(gridFromBytes(bytes));
    if (std::string wrong = play.brokenInvariant(); !wrong.empty())
        return "after the world was built: " + wrong;
    for (std::int32_t index = 0; !bytes.exhausted(); ++index) {
        const std::uint8_t code = bytes.next();
        if (!play.apply(static_cast<Operation>(code % operationCodes), bytes))
            continue;
        if (std::string wrong = play.brokenInvariant(); !wrong.empty()) {
            std::ostringstream out;
            out << "after operation " << index << " (code " << int{code} << "): " << wrong;
            return out.str();
        }
    }
    return {};
}
