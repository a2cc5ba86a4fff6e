#pragma once

#include <SFML/System/Clock.hpp>
#include <SFML/System/Time.hpp>

// A clock that can be held: while held it stands still, so time spent in a
// pause does not count. Read and restarted as the graphics library's clock.
class PausableClock {
public:
    // The time source; the game's clock, or a made-up one in tests.
    using Now = sf::Time (*)();

    explicit PausableClock(Now now = steadyNow);

    sf::Time getElapsedTime() const;
    // Starts counting from zero again (still held if it was); returns the
    // time counted until now.
    sf::Time restart();
    // Counts on from elapsed, as if that much had been counted until now
    // (still held if it was): the clock of a run taken up again.
    void restartAt(sf::Time elapsed);
    void hold();
    void resume();
    bool held() const { return isHeld; }

private:
    static sf::Time steadyNow();

    Now now;
    sf::Time counted;      // before the current running stretch
    sf::Time runningSince; // start of the current stretch, on now()
    bool isHeld = false;
};
