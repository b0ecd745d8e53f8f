// Featherfall's entry point.
#include <cstdio>

int main() {
    std::puts("usage: featherfall --headless [--data-dir DIR] [--level G:L] [--seconds S | --frames N] [--fps F] [--seed N]");
    return 2;
}
