#include <cstdio>
int main() { std::puts("tovalen: no game is bundled yet"); return 0; }
