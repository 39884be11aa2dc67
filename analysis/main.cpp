// korvan: the analysis program (the shell is being built).
int main() { return 0; }
