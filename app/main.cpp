#include <cstdio>

int main()
{
    std::puts("loomvane: the window is not built yet");
    return 0;
}
