#include "mainwindow/report_generators.h"

#include "exchange/treepad_export.h"
#include "reports/framework/report_commands.h"

namespace kestrin {

namespace {

ReportDocument TreePadDocument(TreePadText outline)
{
    ReportDocument document;
    document.Text = std::move(outline.Text);
    document.Aborted = outline.Aborted;
    document.Write = [](AtomicFileWriter& writer, std::string_view text) {
        return WriteTreePadText(writer, text);
    };
    return document;
}

} // namespace

void RegisterBuiltInReportGenerators(ReportGeneratorRegistry& registry)
{
    registry.Register(TreePadPeopleId, [](ReportContext& context, const ReportArgs& args) {
        return TreePadDocument(TreePadPeopleText(context.Store, args.People, context.Progress));
    });
    registry.Register(TreePadFamiliesId, [](ReportContext& context, const ReportArgs& args) {
        return TreePadDocument(TreePadFamiliesText(context.Store, args.Families,
                                                   context.Settings.Option(RptStoredChildOrder),
                                                   context.Progress));
    });
}

} // namespace kestrin
