#include <cstdio>

int main() {
    std::puts("Quib: the player's windows are not built yet; nothing to show.");
    return 0;
}
