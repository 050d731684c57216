#include <cstdio>

// Until the window stands, the program only tells which build it is.
int main()
{
    std::printf("kelvo-tool %s\n", KELVO_VERSION);
    return 0;
}
