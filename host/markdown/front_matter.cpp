#include "host/markdown/front_matter.hpp"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/markdown/html_text.hpp"

namespace ov {
namespace {

// The table may take kGrowthPerByte bytes of HTML for each byte of the block and never more
// than kMaxHtml, so that aliases repeating a subtree cannot multiply it without end. Up to
// kSmallBlockHtml is always allowed: short blocks of flow syntax ("{a: [b]}") honestly grow
// more than kGrowthPerByte times, and so little HTML costs nothing.
constexpr std::size_t kMaxHtml = std::size_t{1} << 20;
constexpr std::size_t kSmallBlockHtml = std::size_t{64} << 10;
constexpr std::size_t kGrowthPerByte = 16;

constexpr std::string_view kFence = "---";

// A fence line, given without its "\n".
bool is_fence(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line.starts_with(kFence) &&
           line.find_first_not_of(" \t", kFence.size()) == std::string_view::npos;
}

std::string as_code(std::string_view yaml) {
    std::string html = "<pre><code class=\"language-yaml\">";
    html += escape_html(yaml);
    html += "</code></pre>\n";
    return html;
}

// A YAML document as a tree of nodes in one array; an alias is one more reference to its
// anchor's node, so that repetition costs nothing until written out.
struct YamlNode {
    enum class Kind { null, scalar, sequence, mapping };
    Kind kind;
    std::string scalar;
    std::vector<std::size_t> children;  // a mapping's keys and values in turn
};

// Builds the tree of one document from yaml-cpp's parser events. Its own tree rather than
// YAML::Load/LoadAll: Load ignores tokens after the first node ("a: 1\n]"), on which LoadAll
// never ends, and both let an alias stand inside its own anchor, an endless tree.
class YamlTreeBuilder final : public YAML::EventHandler {
  public:
    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}

    void OnNull(const YAML::Mark&, YAML::anchor_t anchor) override {
        name(add(YamlNode{YamlNode::Kind::null, {}, {}}), anchor);
    }

    void OnAlias(const YAML::Mark&, YAML::anchor_t anchor) override {
        const auto found = anchors_.find(anchor);
        if (found == anchors_.end()) {
            endless_ = true;
            return;
        }
        attach(found->second);
    }

    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t anchor,
                  const std::string& value) override {
        name(add(YamlNode{YamlNode::Kind::scalar, value, {}}), anchor);
    }

    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        open(YamlNode::Kind::sequence, anchor);
    }
    void OnSequenceEnd() override { close(); }

    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        open(YamlNode::Kind::mapping, anchor);
    }
    void OnMapEnd() override { close(); }

    // True when an alias stood inside its own anchor.
    bool endless() const { return endless_; }
    const std::optional<std::size_t>& root() const { return root_; }
    const std::vector<YamlNode>& nodes() const { return nodes_; }

  private:
    struct OpenCollection {
        std::size_t node;
        YAML::anchor_t anchor;
    };

    std::size_t add(YamlNode node) {
        nodes_.push_back(std::move(node));
        attach(nodes_.size() - 1);
        return nodes_.size() - 1;
    }

    void attach(std::size_t node) {
        if (open_.empty()) {
            root_ = node;
        } else {
            nodes_[open_.back().node].children.push_back(node);
        }
    }

    void open(YamlNode::Kind kind, YAML::anchor_t anchor) {
        open_.push_back({add(YamlNode{kind, {}, {}}), anchor});
    }

    // A collection's anchor counts only from its end: an alias inside it finds no node.
    void close() {
        if (open_.empty()) return;
        const OpenCollection closed = open_.back();
        open_.pop_back();
        name(closed.node, closed.anchor);
    }

    void name(std::size_t node, YAML::anchor_t anchor) {
        if (anchor != YAML::NullAnchor) anchors_[anchor] = node;
    }

    std::vector<YamlNode> nodes_;
    std::vector<OpenCollection> open_;
    std::unordered_map<YAML::anchor_t, std::size_t> anchors_;
    std::optional<std::size_t> root_;
    bool endless_ = false;
};

// Writes a YAML tree as tables and lists, giving up (false) when it nests too deep or its
// HTML grows past the cap. Every node adds HTML, so the cap also bounds the walk through
// subtrees that aliases share.
class TableWriter {
  public:
    TableWriter(const std::vector<YamlNode>& nodes, std::size_t max_html)
        : nodes_(nodes), max_html_(max_html) {}

    bool mapping(const YamlNode& node, int depth) {
        if (depth > kFrontMatterDepth) return false;
        if (node.children.empty()) return true;
        html_ += "<table>\n<thead>\n<tr>\n";
        for (std::size_t key = 0; key < node.children.size(); key += 2) {
            if (!cell("th", node.children[key], depth)) return false;
        }
        html_ += "</tr>\n</thead>\n<tbody>\n<tr>\n";
        for (std::size_t value = 1; value < node.children.size(); value += 2) {
            if (!cell("td", node.children[value], depth)) return false;
        }
        html_ += "</tr>\n</tbody>\n</table>\n";
        return fits();
    }

    std::string take() { return std::move(html_); }

  private:
    bool cell(std::string_view tag, std::size_t node, int depth) {
        open(tag);
        if (!value(nodes_[node], depth)) return false;
        close(tag);
        return fits();
    }

    bool value(const YamlNode& node, int depth) {
        switch (node.kind) {
            case YamlNode::Kind::null: return true;
            case YamlNode::Kind::scalar: html_ += escape_html(node.scalar); return fits();
            case YamlNode::Kind::sequence: return sequence(node, depth + 1);
            case YamlNode::Kind::mapping: return mapping(node, depth + 1);
        }
        return true;
    }

    bool sequence(const YamlNode& node, int depth) {
        if (depth > kFrontMatterDepth) return false;
        if (node.children.empty()) return true;
        html_ += "<ul>\n";
        for (const std::size_t item : node.children) {
            if (!cell("li", item, depth)) return false;
        }
        html_ += "</ul>\n";
        return fits();
    }

    void open(std::string_view tag) {
        html_ += '<';
        html_ += tag;
        html_ += '>';
    }
    void close(std::string_view tag) {
        html_ += "</";
        html_ += tag;
        html_ += ">\n";
    }

    bool fits() const { return html_.size() <= max_html_; }

    const std::vector<YamlNode>& nodes_;
    std::size_t max_html_;
    std::string html_;
};

// The HTML of the YAML between the fences; `block_length` counts the fences too.
std::string render(std::string_view yaml, std::size_t block_length) {
    const std::size_t max_html =
        std::min(kMaxHtml, std::max(kSmallBlockHtml, block_length * kGrowthPerByte));
    // A block this large would rarely fit its table into the cap, and parsing it alone
    // takes seconds.
    if (yaml.size() > max_html) return as_code(yaml);

    std::istringstream input{std::string(yaml)};
    YamlTreeBuilder tree;
    try {
        YAML::Parser parser(input);
        if (!parser.HandleNextDocument(tree)) return "";
        // Anything after the first document, a second one ("...\nb: 2") or tokens no
        // document takes, leaves no single table to show.
        YamlTreeBuilder rest;
        if (parser.HandleNextDocument(rest)) return as_code(yaml);
    } catch (const YAML::Exception&) {
        return as_code(yaml);
    }

    if (tree.endless()) return as_code(yaml);
    if (!tree.root()) return "";
    const YamlNode& top = tree.nodes()[*tree.root()];
    if (top.kind == YamlNode::Kind::null) return "";
    if (top.kind != YamlNode::Kind::mapping) return as_code(yaml);
    TableWriter writer(tree.nodes(), max_html);
    if (!writer.mapping(top, 1)) return as_code(yaml);
    return writer.take();
}

}  // namespace

std::optional<FrontMatter> front_matter(std::string_view text) {
    const std::size_t opening_end = text.find('\n');
    if (opening_end == std::string_view::npos || !is_fence(text.substr(0, opening_end))) {
        return std::nullopt;
    }
    const std::size_t yaml_start = opening_end + 1;
    for (std::size_t line_start = yaml_start; line_start < text.size();) {
        std::size_t line_end = text.find('\n', line_start);
        if (line_end == std::string_view::npos) line_end = text.size();
        const std::size_t next_line = std::min(line_end + 1, text.size());
        if (is_fence(text.substr(line_start, line_end - line_start))) {
            const std::string_view yaml = text.substr(yaml_start, line_start - yaml_start);
            return FrontMatter{render(yaml, next_line), next_line};
        }
        line_start = next_line;
    }
    return std::nullopt;
}

}  // namespace ov
