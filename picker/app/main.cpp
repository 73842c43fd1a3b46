#include <cstdio>

int main() {
    std::fputs("wexen-picker: not built yet\n", stderr);
    return 1;
}
