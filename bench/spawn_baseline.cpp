// The least a process start costs: a C++ program, built and linked as bmf-tool is, that
// returns at once. bmf_bench_tool spawns it beside bmf-tool --version.
int main() { return 0; }
