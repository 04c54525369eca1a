// Parse and write speed of the JSON document model against two common C++ DOM libraries, on three
// standard documents (mostly numbers, mostly objects, mostly text). Each benchmark reports bytes
// per second and `tree_bytes`, the heap the parsed tree holds; the end of the run prints the
// JSONNode/peer ratios.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/json/JSON.h"

namespace {

using Pelnor::Libs::JSON::JSONNode;
using Pelnor::Libs::JSON::JSONNodePtr;

const char* const kDataDir = "/usr/share/gocode/src/github.com/valyala/fastjson/testdata/";
const char* const kFiles[] = {"canada", "citm_catalog", "twitter"};

const std::string& Load(const std::string& name) {
    static std::map<std::string, std::string> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::ifstream in(std::string(kDataDir) + name + ".json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return cache[name] = ss.str();
}

size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The heap a parsed tree holds: in use after parsing (tree alive) minus before.
template <class ParseFn>
double TreeBytes(ParseFn parse) {
    size_t before = HeapInUse();
    auto tree = parse();
    size_t after = HeapInUse();
    benchmark::DoNotOptimize(tree);
    return static_cast<double>(after > before ? after - before : 0);
}

// Both parse and write count the input document's size, so bytes per second compare documents
// per second even where the libraries write numbers with different digit counts.
void SetDocumentBytes(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

struct Lib {
    const char* name;
    void (*parse)(benchmark::State&, const std::string&);
    void (*write)(benchmark::State&, const std::string&);
};

JSONNodePtr ParseNode(const std::string& text) { return JSONNode::Parse(text); }
nlohmann::json ParseNlohmann(const std::string& text) { return nlohmann::json::parse(text); }
std::unique_ptr<rapidjson::Document> ParseRapid(const std::string& text) {
    auto doc = std::make_unique<rapidjson::Document>();
    doc->Parse(text.c_str(), text.size());
    return doc;
}

template <class Tree, Tree (*Parse)(const std::string&)>
void ParseBench(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        Tree tree = Parse(text);
        benchmark::DoNotOptimize(tree);
    }
    SetDocumentBytes(state, text);
    state.counters["tree_bytes"] = TreeBytes([&] { return Parse(text); });
}

void WriteNode(benchmark::State& state, const std::string& text) {
    JSONNodePtr root = ParseNode(text);
    for (auto _ : state) {
        std::string out = root.ToString();
        benchmark::DoNotOptimize(out);
    }
    SetDocumentBytes(state, text);
    state.counters["tree_bytes"] = TreeBytes([&] { return ParseNode(text); });
}

void WriteNlohmann(benchmark::State& state, const std::string& text) {
    nlohmann::json root = ParseNlohmann(text);
    for (auto _ : state) {
        std::string out = root.dump();
        benchmark::DoNotOptimize(out);
    }
    SetDocumentBytes(state, text);
    state.counters["tree_bytes"] = TreeBytes([&] { return ParseNlohmann(text); });
}

void WriteRapid(benchmark::State& state, const std::string& text) {
    auto root = ParseRapid(text);
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        root->Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    SetDocumentBytes(state, text);
    state.counters["tree_bytes"] = TreeBytes([&] { return ParseRapid(text); });
}

const Lib kLibs[] = {
    {"JSONNode", ParseBench<JSONNodePtr, ParseNode>, WriteNode},
    {"nlohmann", ParseBench<nlohmann::json, ParseNlohmann>, WriteNlohmann},
    {"rapidjson", ParseBench<std::unique_ptr<rapidjson::Document>, ParseRapid>, WriteRapid},
};

// Forwards to the console and keeps bytes per second by name for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            // The best of the repetitions: on a shared machine the slow ones measure the neighbours.
            std::string name = run.run_name.function_name;
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) speed[name] = std::max(speed[name], it->second.value);
            auto tree = run.counters.find("tree_bytes");
            if (tree != run.counters.end()) treeBytes[name] = tree->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        std::printf("\nJSONNode speed relative to each peer (same run, best repetition), and tree heap / input size:\n");
        for (const char* op : {"parse", "write"}) {
            for (const char* file : kFiles) {
                std::string ours = std::string(op) + "/JSONNode/" + file;
                if (!speed.count(ours)) continue;
                std::printf("  %s %-13s", op, file);
                for (const char* peer : {"nlohmann", "rapidjson"}) {
                    std::string theirs = std::string(op) + "/" + peer + "/" + file;
                    if (speed.count(theirs) && speed.at(theirs) > 0)
                        std::printf("  vs %s %.2fx", peer, speed.at(ours) / speed.at(theirs));
                }
                if (std::string(op) == "parse" && treeBytes.count(ours))
                    std::printf("  tree %.2fx input", treeBytes.at(ours) / static_cast<double>(Load(file).size()));
                std::printf("\n");
            }
        }
    }

private:
    std::map<std::string, double> speed;
    std::map<std::string, double> treeBytes;
};

}  // namespace

int main(int argc, char** argv) {
    for (const char* file : kFiles) {
        if (Load(file).empty()) {
            std::fprintf(stderr, "missing %s%s.json (Debian package golang-github-valyala-fastjson-dev)\n", kDataDir, file);
            return 1;
        }
    }
    for (const char* op : {"parse", "write"}) {
        for (const Lib& lib : kLibs) {
            for (const char* file : kFiles) {
                std::string name = std::string(op) + "/" + lib.name + "/" + file;
                auto fn = std::string(op) == "parse" ? lib.parse : lib.write;
                benchmark::RegisterBenchmark(name.c_str(), [fn, file](benchmark::State& state) { fn(state, Load(file)); })
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    // Repetitions interleaved at random, so that the ratios of one run compare like with like even
    // when the machine is busy; command-line flags still override these.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5", interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions.data(), interleave.data()});
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
