// The help's sections are numbered 1, 2, 3 … in the order they come, the contents list
// them in that order, and every link inside the document lands on a section that exists
// (a "раздел N" link on the section numbered N).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/support/HelpText.h"

namespace {

// The text between `open` and `close` for every occurrence of `open` from `from` on, up to `stop`.
std::vector<std::string> Between(const std::string& text, const std::string& open,
                                 const std::string& close, std::size_t from = 0,
                                 std::size_t stop = std::string::npos) {
  std::vector<std::string> found;
  for (std::size_t at = text.find(open, from); at != std::string::npos && at < stop;
       at = text.find(open, at + 1)) {
    const std::size_t begin = at + open.size();
    const std::size_t end = text.find(close, begin);
    if (end == std::string::npos) {
      break;
    }
    found.push_back(text.substr(begin, end - begin));
  }
  return found;
}

struct Section {
  std::string id;
  int number = 0;
};

// Each `<h2 id="x">N. Title</h2>`.
std::vector<Section> Sections(const std::string& help) {
  std::vector<Section> sections;
  for (const std::string& heading : Between(help, "<h2 id=\"", "</h2>")) {
    const std::size_t quote = heading.find('"');
    const std::size_t title = heading.find('>', quote);
    Section section{heading.substr(0, quote), 0};
    if (quote != std::string::npos && title != std::string::npos) {
      section.number = std::atoi(heading.c_str() + title + 1);
    }
    sections.push_back(section);
  }
  return sections;
}

TEST(HelpSections, AreNumberedInTheirOrder) {
  const std::vector<Section> sections = Sections(velmora::testing::HelpText());
  ASSERT_GT(sections.size(), 10U) << VELMORA_HELP_FILE;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    EXPECT_EQ(sections[i].number, static_cast<int>(i) + 1) << sections[i].id;
  }
}

TEST(HelpSections, ContentsListEverySectionInOrder) {
  const std::string help = velmora::testing::HelpText();
  const std::size_t nav = help.find("<nav>");
  ASSERT_NE(nav, std::string::npos);
  const std::vector<std::string> contents =
      Between(help, "<a href=\"#", "\"", nav, help.find("</nav>", nav));
  std::vector<std::string> ids;
  for (const Section& section : Sections(help)) {
    ids.push_back(section.id);
  }
  EXPECT_EQ(contents, ids);
}

TEST(HelpSections, EveryLinkLandsOnItsSection) {
  const std::string help = velmora::testing::HelpText();
  std::map<std::string, int> numbers;
  for (const Section& section : Sections(help)) {
    numbers[section.id] = section.number;
  }
  const std::vector<std::string> ids = Between(help, " id=\"", "\"");
  for (const std::string& link : Between(help, "<a href=\"#", "</a>")) {
    const std::string target = link.substr(0, link.find('"'));
    EXPECT_NE(std::find(ids.begin(), ids.end(), target), ids.end()) << target;
    const std::string kSection = "раздел ";
    const std::size_t said = link.find(kSection);
    if (said != std::string::npos) {
      EXPECT_EQ(std::atoi(link.c_str() + said + kSection.size()), numbers[target]) << link;
    }
  }
}

}  // namespace
