// Options that take one of a few names (--ci, --correction, --format,
// --model, --task, --test, --statistic): each reads its choice's one table
// (errors/Choice.h), so that the names, their help and the sentence for an
// unknown name are those of Python, R and the web page.  The name is turned
// into its value in one step by CLI11's CheckedTransformer, so that no name
// can fall through to a default, and an unknown one gets the table's
// sentence (the name escaped) rather than CLI11's.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cli/StatsOutput.h"
#include "errors/Choice.h"

namespace MafcCli {

// "{a,b,c}": the names as the help shows them after the type name, where
// the shell completion reads them.
std::string Braced(const std::vector<std::string>& names);

// The sentence for a name that is not a choice, or "" for one that is.
using NameCheck = std::function<std::string(const std::string& name)>;

// Maps the option's text through `mapping` (name → the text CLI11 stores),
// checking it first with `check`.
CLI::Option* WithChoices(CLI::Option* option, const std::vector<std::pair<std::string, std::string>>& mapping,
                         const NameCheck& check);

// "a|b|c": the names as the help's type name.
template <class T>
std::string Piped(const mafc::Choice<T>& choice) {
  std::string text;
  for (const auto& v : choice.Values()) text += (text.empty() ? "" : "|") + std::string(v.name);
  return text;
}

// "a (help of a), b (help of b) or c (help of c)": the names with their
// help, for an option's help text, so that it lists every name the table has.
template <class T>
std::string Described(const mafc::Choice<T>& choice) {
  const auto& values = choice.Values();
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += i + 1 == values.size() ? " or " : ", ";
    text += std::string(values[i].name) + " (" + std::string(values[i].help) + ")";
  }
  return text;
}

template <class T>
NameCheck ChoiceCheck(const mafc::Choice<T>& choice) {
  return [&choice](const std::string& text) {
    return choice.Find(text) ? std::string() : choice.UnknownSentence(text);
  };
}

// Declares `flags` storing into `value` the value of the name given (an
// enum).  The help shows `value`'s name as the default when `showDefault`
// is set.
template <class T>
CLI::Option* AddChoiceOption(CLI::App& command, const std::string& flags, T& value,
                             const std::string& help, const mafc::Choice<T>& choice,
                             bool showDefault = true) {
  std::vector<std::pair<std::string, std::string>> mapping;
  for (const auto& v : choice.Values())
    mapping.emplace_back(v.name, std::to_string(static_cast<long long>(v.value)));
  CLI::Option* option = command.add_option(flags, value, help)->type_name(Piped(choice));
  WithChoices(option, mapping, ChoiceCheck(choice));
  if (showDefault) option->default_str(std::string(choice.NameOf(value)));
  return option;
}

// Declares `flags` storing the name itself into `name`, checked against the
// choice (for the names looked up later: --test, --statistic).
template <class T>
CLI::Option* AddChoiceNameOption(CLI::App& command, const std::string& flags, std::string& name,
                                 const std::string& help, const mafc::Choice<T>& choice) {
  std::vector<std::pair<std::string, std::string>> mapping;
  for (const auto& v : choice.Values()) mapping.emplace_back(v.name, v.name);
  return WithChoices(command.add_option(flags, name, help)->type_name(Piped(choice)), mapping,
                     ChoiceCheck(choice));
}

// The output formats of the commands that write rows.
const mafc::Choice<OutputFormat>& FormatChoice();

}  // namespace MafcCli
