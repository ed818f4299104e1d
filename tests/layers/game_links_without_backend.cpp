// Linked with every object of the game library and only the engine below it: a game file
// that reaches the back end (a window, a renderer, a mixer) fails this link.
int main() { return 0; }
