#pragma once

#include <cerrno>

#include <unistd.h>

// An open file of the system's, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int value = -1) : value(value) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return value; }
    bool valid() const { return value >= 0; }
    void reset()
    {
        if (value >= 0)
            ::close(value);
        value = -1;
    }
    // Closes it now and gives the system's error number, or 0: a failed
    // close can be the first word of a failed write.
    int close()
    {
        const int result = ::close(value);
        value = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int value;
};
