#include "reports/framework/report_context.h"

#include "model/date_checks.h"

namespace kestrin {

std::string ReportContext::PrintedDate() const
{
    return CurrentDateTimeText(false);
}

RtfWriter ReportContext::StartDocument(int orientation, std::string_view title) const
{
    RtfWriter writer(Settings, orientation);
    writer.Title(title);
    writer.SubTitle(SubTitle);
    writer.BodyStart();
    return writer;
}

void ReportContext::FinishDocument(RtfWriter& writer, bool aborted, RtfFooterKind kind) const
{
    writer.Footer(PrintedDate(), Header().Researcher, kind);
    writer.End(aborted);
}

void ReportGeneratorRegistry::Register(int reportId, ReportGenerator generator)
{
    generators_[reportId] = std::move(generator);
}

void ReportGeneratorRegistry::Unregister(int reportId)
{
    generators_.erase(reportId);
}

const ReportGenerator* ReportGeneratorRegistry::Find(int reportId) const
{
    const auto found = generators_.find(reportId);
    return found == generators_.end() || !found->second ? nullptr : &found->second;
}

ReportGeneratorRegistry& ProgramReportGenerators()
{
    static ReportGeneratorRegistry registry;
    return registry;
}

} // namespace kestrin
