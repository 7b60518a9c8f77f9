#include "cli/RescaleCommand.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Conversion.h"
#include "cli/DecimalRange.h"
#include "cli/RecordCells.h"
#include "cli/RowOptions.h"
#include "cli/TestOptions.h"
#include "cli/ExitStatus.h"
#include "records/RescaleRecord.h"
#include "stats/Rescale.h"
#include "tasks/TaskList.h"

namespace MafcCli {
namespace {

namespace stats = mafc::stats;
using mafc::records::kRescaleRecord;

struct RescaleArguments {
  std::string k;
  TestArguments test;  // --task only is used
  std::vector<std::string> pc, pd, dprime, se;
  OutputFormat format = OutputFormat::Text;
  int digits = 5;
};

std::string RescaleFooter() {
  return "One value of Pc, Pd or d' gives all three on the task (m-AFC with -k\n"
         "unless --task names another), with Pd = (Pc - p_g)/(1 - p_g) and d' the\n"
         "task's.  --se gives the value's standard error (one for all values, or\n"
         "one per value); it is carried to the other scales by the delta method:\n"
         "se(Pd) = se(Pc)/(1 - p_g) and se(d') = se(Pc)/(dPc/dd').\n"
         "\n"
         "Columns (after task and k):\n" +
         ColumnHelp(kRescaleRecord, 0) +
         "\n"
         "A Pc below guessing is taken as guessing on a task whose d' stops at 0\n"
         "(every task but m-AFC), with its standard errors left empty; m-AFC keeps\n"
         "its negative d'.\n"
         "\n"
         "Examples:\n"
         "  mafc rescale --task triangle --pc 0.6 --se 0.049\n"
         "  mafc rescale --task duo-trio --pd 0.1:0.5:0.1\n"
         "  mafc rescale -k 4 --dprime 1,1.5 --se 0.2";
}

int RunRescale(const CLI::App& command, const RescaleArguments& args, const Io& io) {
  const TaskTest t = ReadTestOptions(command, args.test);
  const std::optional<std::int64_t> k = ReadTaskK(*t.task, GivenK(command, args.k));
  const int given = (args.pc.empty() ? 0 : 1) + (args.pd.empty() ? 0 : 1) + (args.dprime.empty() ? 0 : 1);
  if (given != 1) throw mafc::Error(mafc::ErrorKind::Usage, "Give one of --pc, --pd and --dprime.");
  const stats::Scale from = !args.pc.empty() ? stats::Scale::Pc
                            : !args.pd.empty() ? stats::Scale::Pd
                                               : stats::Scale::DPrime;
  const std::vector<std::string>& lists = !args.pc.empty() ? args.pc : !args.pd.empty() ? args.pd : args.dprime;
  const char* option = !args.pc.empty() ? "--pc" : !args.pd.empty() ? "--pd" : "--dprime";
  const char* what = !args.pc.empty() ? "Pc value" : !args.pd.empty() ? "Pd value" : "d' value";
  const auto expand = [&](const std::vector<std::string>& given, const char* name, const char* noun) {
    std::vector<ListedValue> values;
    for (const std::string& list : given) {
      const auto more = ExpandValueList(list, name, [&](const std::string& text) {
        return static_cast<Extended>(ReadDouble(text, noun));
      });
      values.insert(values.end(), more.begin(), more.end());
    }
    return values;
  };
  const std::vector<ListedValue> values = expand(lists, option, what);
  const std::vector<ListedValue> errors = expand(args.se, "--se", "standard error");
  if (!errors.empty() && errors.size() != 1 && errors.size() != values.size()) {
    throw mafc::Error(mafc::ErrorKind::Usage, "--se gives " + std::to_string(errors.size()) + " standard errors for " +
                     std::to_string(values.size()) + " values; give one for all or one per value.");
  }
  Row lead;
  Row header;
  if (t.taskGiven) {
    lead.emplace_back(t.task->Name());
    header.emplace_back("task");
  }
  if (k) {
    lead.push_back(std::to_string(*k));
    header.emplace_back("k");
  }
  const Row fields = RecordColumns(kRescaleRecord, {}, 0);
  header.insert(header.end(), fields.begin(), fields.end());
  std::vector<Row> rows;
  int status = kExitOk;
  for (std::size_t i = 0; i < values.size(); ++i) {
    Row row = lead;
    try {
      std::optional<double> se;
      if (!errors.empty()) se = ReadDouble(errors[errors.size() == 1 ? 0 : i].text, "standard error");
      const stats::Rescaled r =
          stats::Rescale(*t.task, k, from, ReadDouble(values[i].text, what), se);
      const Row cells = RecordCells(kRescaleRecord, r, {}, 0, args.digits);
      row.insert(row.end(), cells.begin(), cells.end());
    } catch (const mafc::Error& e) {
      status = kExitSomeFailed;
      io.err << "mafc: " << option << ' ' << values[i].text << ": " << e.what() << '\n';
    }
    row.resize(header.size());
    rows.push_back(std::move(row));
  }
  WriteRows(io.out, args.format, header, rows);
  return status;
}

}  // namespace

RegisteredCommand AddRescaleCommand(CLI::App& app) {
  auto args = std::make_shared<RescaleArguments>();
  CLI::App* command = app.add_subcommand(
      "rescale", "Pc, Pd and d' of a task from any one of them, with standard errors by the "
                 "delta method");
  AddKOption(command, args->k);
  AddTaskNameOption(command, args->test);
  command->add_option("--pc", args->pc, "Pc values and ranges start:stop:step, comma-separated")
      ->type_name("LIST");
  command->add_option("--pd", args->pd, "Pd values and ranges")->type_name("LIST");
  command->add_option("--dprime", args->dprime, "d' values and ranges")->type_name("LIST");
  command->add_option("--se", args->se, "The values' standard errors: one, or one per value")
      ->type_name("LIST");
  AddRowFormatOptions(command, args->format, args->digits);
  command->footer(RescaleFooter());
  return {command, [command, args](const Io& io) { return RunRescale(*command, *args, io); }};
}

}  // namespace MafcCli
