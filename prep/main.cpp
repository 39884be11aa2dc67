// korvan-prep: the data-file generator (being built).
int main() { return 0; }
