/*
 * Measures time in stretches: counted holds the finished ones, and the running one is the distance
 * from runningSince to the time source's present value.
 */
#include "PausableClock.h"

namespace {

// One clock for the whole process, started when first asked.
const sf::Clock& processClock()
{
    static const sf::Clock clock;
    return clock;
}

} // namespace

PausableClock::PausableClock(Now now) : now(now), runningSince(now()) {}

sf::Time PausableClock::steadyNow()
{
    return processClock().getElapsedTime();
}

sf::Time PausableClock::getElapsedTime() const
{
    return isHeld ? counted : counted + (now() - runningSince);
}

sf::Time PausableClock::restart()
{
    // Read before the two fields it depends on are reset.
    const sf::Time elapsed = getElapsedTime();
    counted = sf::Time::Zero;
    runningSince = now();
    return elapsed;
}

void PausableClock::restartAt(sf::Time elapsed)
{
    counted = elapsed;
    runningSince = now();
}

void PausableClock::hold()
{
    if (isHeld)
        return;
    // Must come before isHeld is set, or getElapsedTime would return the old counted and lose the
    // running stretch.
    counted = getElapsedTime();
    isHeld = true;
}

void PausableClock::resume()
{
    // Moving runningSince on a running clock would drop the time since its last start.
    if (!isHeld)
        return;
    runningSince = now();
    isHeld = false;
}
