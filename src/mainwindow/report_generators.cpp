/*
 * Connects each built-in report id to the code that builds its document.
 * RegisterBuiltInReportGenerators stores one callable per id in the registry; when a report is
 * run, that callable takes the fields it needs from the ReportArgs and passes them with the
 * context to a builder. Some ids share a callable and are told apart by args.ReportId or by other
 * arguments at run time. Reports with their own dialog receive its choices through args.Options,
 * and a missing or differently typed value gives an empty document.
 */
#include "mainwindow/report_generators.h"

#include "exchange/treepad_export.h"
#include "names/double_metaphone.h"
#include "names/russell_soundex.h"
#include "reports/analysis/attachment_list_report.h"
#include "reports/analysis/audit_report.h"
#include "reports/analysis/chronology_report.h"
#include "reports/analysis/duplicates_report.h"
#include "reports/analysis/evidence_report.h"
#include "reports/analysis/multiple_relationships_report.h"
#include "reports/analysis/on_this_day_export.h"
#include "reports/analysis/personal_chronology_report.h"
#include "reports/analysis/places_report.h"
#include "reports/analysis/privacy_report.h"
#include "reports/analysis/selected_fact_report.h"
#include "reports/analysis/statistics_report.h"
#include "reports/analysis/timeline_chart.h"
#include "reports/analysis/who_where_when_report.h"
#include "reports/framework/custom_report.h"
#include "reports/framework/custom_report_cells.h"
#include "reports/framework/report_commands.h"
#include "reports/person/ahnentafel_report.h"
#include "reports/person/blood_relatives.h"
#include "reports/person/descendants_chart.h"
#include "reports/person/family_group_sheet.h"
#include "reports/person/index_lists.h"
#include "reports/person/pedigree_chart.h"
#include "reports/person/personal_digest_report.h"
#include "reports/person/personal_summaries.h"
#include "reports/person/progeny_report.h"
#include "reports/person/research_lists.h"

namespace kestrin {

namespace {

// Adapts an outline to the document type the registry's callables return, so that both TreePad
// exports run like the other reports.
ReportDocument TreePadDocument(TreePadText outline)
{
    ReportDocument document;
    // Only the text is moved out; the Aborted flag is read from the same outline afterwards.
    document.Text = std::move(outline.Text);
    document.Aborted = outline.Aborted;
    // The document carries its own way of being written. The function captures nothing and gets
    // the text as an argument, so it stays valid after this call has returned.
    document.Write = [](AtomicFileWriter& writer, std::string_view text) {
        return WriteTreePadText(writer, text);
    };
    return document;
}

} // namespace

// The callables are kept beyond this call, so they must not capture local variables by reference.
// Most capture nothing and read everything from their arguments when run.
void RegisterBuiltInReportGenerators(ReportGeneratorRegistry& registry)
{
    // The variant is handed on unchecked; its meaning belongs to the builder. The next three lists
    // work the same way.
    registry.Register(PersonIndexReportId, [](ReportContext& context, const ReportArgs& args) {
        return BuildPersonIndexReport(context, args.Variant);
    });
    registry.Register(FamilyIndexReportId, [](ReportContext& context, const ReportArgs& args) {
        return BuildFamilyIndexReport(context, args.Variant);
    });
    registry.Register(NameIndexReportId, [](ReportContext& context, const ReportArgs& args) {
        return BuildNameIndexReport(context, args.Variant);
    });
    registry.Register(ResearchListReportId, [](ReportContext& context, const ReportArgs& args) {
        return BuildResearchListReport(context, args.Variant);
    });
    registry.Register(PersonalSummaryReportId, [](ReportContext& context, const ReportArgs& args) {
        return BuildPersonalSummaryReport(context, args.Person);
    });
    // The id does not choose the direction here: args.Descendants does, so whoever starts the run
    // must set it, and the line, to suit the id.
    for (const int lineId : {AncestorLineReportId, DescendantLineReportId}) {
        registry.Register(lineId, [](ReportContext& context, const ReportArgs& args) {
            return BuildLinePersonalSummaries(context, args.Line, args.Descendants);
        });
    }
    registry.Register(SelectedPersonalSummariesReportId,
                      [](ReportContext& context, const ReportArgs& args) {
                          return BuildSelectedPersonalSummaries(context, args.People);
                      });
    // This report and the next cover everybody and ignore the arguments; they differ only in the
    // order passed on.
    registry.Register(AllPersonalSummariesByIdReportId,
                      [](ReportContext& context, const ReportArgs&) {
                          return BuildAllPersonalSummaries(context, SummaryOrder::ById);
                      });
    registry.Register(AllPersonalSummariesByNameReportId,
                      [](ReportContext& context, const ReportArgs&) {
                          return BuildAllPersonalSummaries(context, SummaryOrder::ByName);
                      });
    // Takes the single family of the run, unlike the sheets below, which take the list.
    registry.Register(FamilyGroupSheetReportId, [](ReportContext& context, const ReportArgs& args) {
        return BuildFamilyGroupSheetReport(context, args.Family);
    });
    // "All Families" runs with every family in the picker's selection.
    for (const int sheetsId : {SelectedFamilyGroupSheetsReportId, AllFamiliesReportId}) {
        registry.Register(sheetsId, [](ReportContext& context, const ReportArgs& args) {
            return BuildFamilyGroupSheets(context, args.Families);
        });
    }
    registry.Register(FiliationReportId, [](ReportContext& context, const ReportArgs&) {
        return BuildFiliationReport(context);
    });
    registry.Register(DescendantsChartReportId, [](ReportContext& context, const ReportArgs& args) {
        return BuildDescendantsChartReport(context, args.Person);
    });
    // Both ids share one callable. The concise id passes false and the narrative id true as the
    // last argument, read from args.ReportId because the loop variable is not captured.
    for (const int reportId : {ConciseAhnentafelReportId, NarrativeAhnentafelReportId}) {
        registry.Register(reportId, [](ReportContext& context, const ReportArgs& args) {
            return BuildAhnentafelReport(context, args.Person, args.Generations,
                                         args.ReportId == NarrativeAhnentafelReportId);
        });
    }
    // Same scheme as the Ahnentafel pair: the id under which the run was started decides between
    // concise and narrative.
    for (const int reportId : {ConciseProgenyReportId, NarrativeProgenyReportId}) {
        registry.Register(reportId, [](ReportContext& context, const ReportArgs& args) {
            return BuildProgenyReport(context, args.Person, args.Generations,
                                      args.ReportId == NarrativeProgenyReportId);
        });
    }
    // The digest dialog hands its choices over as the run's options.
    registry.Register(PersonalDigestReportId, [](ReportContext& context, const ReportArgs& args) {
        // The pointer form of any_cast returns null instead of throwing when the options are empty
        // or of another type. The type must match exactly, so a dialog has to store a
        // DigestOptions itself, not a pointer to one. The other option reports rely on the same
        // test.
        const auto* options = std::any_cast<DigestOptions>(&args.Options);
        if (options == nullptr)
            return ReportDocument();
        return BuildPersonalDigestReport(context, *options, args.People);
    });
    // The fact-choice dialog hands its choice over as the run's options.
    registry.Register(SelectedFactReportId, [](ReportContext& context, const ReportArgs& args) {
        const auto* choice = std::any_cast<SelectFact>(&args.Options);
        if (choice == nullptr)
            return ReportDocument();
        return BuildSelectedFactReport(context, *choice);
    });
    // The audit's options dialog hands its thresholds over as the run's
    // options.
    registry.Register(AuditReportId, [](ReportContext& context, const ReportArgs& args) {
        const auto* thresholds = std::any_cast<AuditThresholds>(&args.Options);
        if (thresholds == nullptr)
            return ReportDocument();
        return BuildAuditReport(context, *thresholds);
    });
    // The matching options arrive in args.Options here too, and no defaults stand in for them when
    // they are absent.
    registry.Register(DuplicatesReportId, [](ReportContext& context, const ReportArgs& args) {
        const auto* options = std::any_cast<DuplicateMatchOptions>(&args.Options);
        if (options == nullptr)
            return ReportDocument();
        return BuildDuplicatesReport(context, *options);
    });
    // The chronology's variants are its modes; anniversaries is mode 3.
    for (const int reportId : {ChronologyReportId, AnniversariesReportId}) {
        // Only the variant reaches the builder, not the id, so an anniversaries run must arrive
        // with variant 3 to differ from a chronology.
        registry.Register(reportId, [](ReportContext& context, const ReportArgs& args) {
            return BuildChronologyReport(context, args.Variant);
        });
    }
    registry.Register(OnThisDayReportId, [](ReportContext& context, const ReportArgs&) {
        return BuildOnThisDayExport(context);
    });
    registry.Register(PlacesReportId, [](ReportContext& context, const ReportArgs& args) {
        // Any variant other than PlacesInverted gives the list that is not inverted.
        return BuildPlacesReport(context, args.Variant == PlacesInverted);
    });
    // The outer function may hold the registry by reference because it is used only within this
    // call. The inner one is stored, so it takes its own copy of the mode.
    const auto registerEvidence = [&registry](int reportId, int mode) {
        registry.Register(reportId, [mode](ReportContext& context, const ReportArgs&) {
            return BuildEvidenceReport(context, mode);
        });
    };
    // The mode is fixed at registration for these three ids, so the run's variant has no influence
    // on them.
    registerEvidence(EvidenceByPersonReportId, EvidenceByPerson);
    registerEvidence(EvidenceByReferenceReportId, EvidenceByReference);
    registerEvidence(RepositoryListReportId, EvidenceRepositories);
    registry.Register(AttachmentListReportId, [](ReportContext& context, const ReportArgs&) {
        return BuildAttachmentListReport(context);
    });
    registry.Register(PrivacyReportId, [](ReportContext& context, const ReportArgs&) {
        return BuildPrivacyReport(context);
    });
    registry.Register(MultipleRelationshipsReportId, [](ReportContext& context, const ReportArgs&) {
        return BuildMultipleRelationshipsReport(context);
    });
    // The designer hands its definition over as the run's options.
    registry.Register(CustomReportId, [](ReportContext& context, const ReportArgs& args) {
        const auto* definition = std::any_cast<CustomReportDefinition>(&args.Options);
        if (definition == nullptr)
            return ReportDocument();
        // Gathered once per run and then used for every cell, so the whole report follows the same
        // settings.
        CustomCellOptions options;
        options.IncludeIds = context.Settings.Option(RptIncludeIds);
        // The phonetic codes are passed in as functions, so they are worked out only when the cell
        // code calls for them.
        options.Soundex = [](std::string_view surname) { return RussellSoundex(surname); };
        options.DoubleMetaphone = [](std::string_view surname) {
            // DoubleMetaphone writes its two codes through its arguments; they are returned
            // together as a pair.
            std::pair<std::string, std::string> codes;
            MString(surname).DoubleMetaphone(codes.first, codes.second);
            return codes;
        };
        // Record type 1 means families and every other value people. The same flag picks the id
        // list and tells FillCustomCell how to read an id, so the two cannot disagree: id 5 is
        // looked up as a family exactly when it came from the families list.
        const bool families = definition->RecordType == 1;
        // The cell function refers to local variables of this run, so it may be called only while
        // BuildCustomReport is running.
        return BuildCustomReport(context, *definition, families ? args.Families : args.People,
                                 [&](const RecordStore& store, RecordId id, CustomCell& cell) {
                                     FillCustomCell(store, id, families, options, cell);
                                 });
    });
    // The outline builders take the parts of the context one by one instead of the context itself,
    // and their result is wrapped into a document.
    registry.Register(TreePadPeopleId, [](ReportContext& context, const ReportArgs& args) {
        return TreePadDocument(TreePadPeopleText(context.Store, args.People, context.Progress,
                                                 context.Cursor, context.Clock, context.Display));
    });
    registry.Register(TreePadFamiliesId, [](ReportContext& context, const ReportArgs& args) {
        // Families have one more choice than people: the child order option, read from the
        // settings at the time of the run.
        return TreePadDocument(TreePadFamiliesText(
            context.Store, args.Families, context.Settings.Option(RptStoredChildOrder),
            context.Progress, context.Cursor, context.Clock, context.Display));
    });
    // Registered directly, without a lambda, because the function already takes the context and
    // the arguments.
    registry.Register(StatisticsReportId, BuildStatisticsReport);
    registry.Register(PedigreeReportId, [](ReportContext& context, const ReportArgs& args) {
        return BuildPedigreeReport(context, args.Person, args.Variant);
    });
    registry.Register(BloodRelativesReportId, [](ReportContext& context, const ReportArgs& args) {
        return BuildBloodRelativesReport(context, args.Person);
    });
    // Starts from one person, as the blood relatives report above does, and not from the picked
    // list.
    registry.Register(RelativesCauseOfDeathReportId,
                      [](ReportContext& context, const ReportArgs& args) {
                          return BuildRelativesCauseOfDeathReport(context, args.Person);
                      });
    // The timeline dialog hands its choices over as the run's options.
    registry.Register(TimelineReportId, [](ReportContext& context, const ReportArgs& args) {
        // The options say how to draw the timeline, while the people come separately from the
        // run's arguments.
        const auto* options = std::any_cast<TimelineOptions>(&args.Options);
        if (options == nullptr)
            return ReportDocument();
        return BuildTimelineReport(context, *options, args.People);
    });
    // Ids 30 to 32 print the current, the picked and all people's events;
    // 33 to 35 the same in history.
    for (int reportId = PersonalEventsCurrentReportId; reportId <= PersonInHistoryAllReportId;
         ++reportId) {
        // The loop needs the six ids to be consecutive and in this order, since the callable works
        // out its settings from the distance to the first.
        registry.Register(reportId, [](ReportContext& context, const ReportArgs& args) {
            // Id 34 gives offset 4: 4 >= 3 selects the history form and 4 % 3 = 1 the picked
            // people. Id 30 gives offset 0, the plain form for the current person.
            const int offset = args.ReportId - PersonalEventsCurrentReportId;
            // Both the single person and the list are passed each time; the scope number tells the
            // builder which run this is.
            return BuildPersonalChronologyReport(context, offset >= 3, offset % 3, args.Person,
                                                 args.People);
        });
    }
    // The options dialog hands its choices over as the run's options.
    registry.Register(WhoWhereWhenReportId, [](ReportContext& context, const ReportArgs& args) {
        const auto* options = std::any_cast<WhoWhereWhenOptions>(&args.Options);
        if (options == nullptr)
            return ReportDocument();
        // The options are taken apart here, so a new member of WhoWhereWhenOptions has no effect
        // until it is added to this call.
        return BuildWhoWhereWhenReport(context, options->Who, options->Place, options->DateLimits,
                                       args.People);
    });
}

} // namespace kestrin
