// zelvane: the beam-line design program.
int main() { return 0; }
