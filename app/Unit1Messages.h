/*
 * Gives readable names to the numbered resource-string records declared in Unit1.rs.h. Each name
 * is an inline constexpr reference, so it adds no object of its own. Every translation unit that
 * includes this header reaches the same record through the name as through the number. Code passes
 * a name wherever a TResStringRec is wanted, as the error handler does when it hands
 * Unit1::rsTestError to ResStr.
 */
#pragma once

#include "Unit1.rs.h"

// Names for the numbered messages of the program. The numbers are what the language files know
// the messages by, so they stay; the code refers to a message by what it says.

namespace Unit1 {

// A constexpr reference must bind to an object of static storage duration. Each rs number named
// here therefore has to be such an object in Unit1.rs.h, or the line would not compile.
inline constexpr const TResStringRec &rsGridHint = rs64704;
// Each number on the right appears once in this list, so no two names share a message. Pointing a
// name at another number changes the text everywhere that name is used, with no other edit.
inline constexpr const TResStringRec &rsDeleteForGood = rs64720;
inline constexpr const TResStringRec &rsCannotReadSettings = rs64721;
inline constexpr const TResStringRec &rsCannotReadProject = rs64722;
inline constexpr const TResStringRec &rsNoProjectFile = rs64723;
// This is the text that the main window's Error action throws through ResStr to exercise the
// application-wide error handler.
inline constexpr const TResStringRec &rsTestError = rs64724;
inline constexpr const TResStringRec &rsDevelopmentEnvironment = rs64725;
inline constexpr const TResStringRec &rsApplication = rs64726;
inline constexpr const TResStringRec &rsStylingComponents = rs64727;
inline constexpr const TResStringRec &rsLocalizer = rs64728;
inline constexpr const TResStringRec &rsWhereIs = rs64729;
inline constexpr const TResStringRec &rsNoUntranslatedRows = rs64730;
inline constexpr const TResStringRec &rsWentToUntranslated = rs64731;
inline constexpr const TResStringRec &rsRowsMarkedTranslated = rs64732;
inline constexpr const TResStringRec &rsWentToDeleted = rs64733;
inline constexpr const TResStringRec &rsNoDeletedRows = rs64734;
inline constexpr const TResStringRec &rsFixedColumnHint = rs64735;
inline constexpr const TResStringRec &rsCannotStartProcess = rs64736;
inline constexpr const TResStringRec &rsNoToolFile = rs64737;
inline constexpr const TResStringRec &rsNoTargetFile = rs64738;
inline constexpr const TResStringRec &rsNoLanguageFolder = rs64739;
inline constexpr const TResStringRec &rsLanguageFileCopied = rs64740;
inline constexpr const TResStringRec &rsCopyFailed = rs64741;
inline constexpr const TResStringRec &rsNoFile = rs64742;
inline constexpr const TResStringRec &rsSaveBeforeScan = rs64743;
inline constexpr const TResStringRec &rsLanguageFolderMissing = rs64744;
inline constexpr const TResStringRec &rsOptionCannotBeOff = rs64745;
inline constexpr const TResStringRec &rsAttention = rs64746;
inline constexpr const TResStringRec &rsSaveBeforeLanguageChange = rs64747;
inline constexpr const TResStringRec &rsLanguageFileChosen = rs64748;
inline constexpr const TResStringRec &rsCannotSaveSettings = rs64749;
inline constexpr const TResStringRec &rsCannotSaveProject = rs64750;
// The list runs in ascending number order, so a new name belongs at the place of its number. That
// keeps a doubled number easy to spot.
inline constexpr const TResStringRec &rsDelete = rs64751;
inline constexpr const TResStringRec &rsTheFile = rs64752;
inline constexpr const TResStringRec &rsDoesNotExist = rs64753;
inline constexpr const TResStringRec &rsNoFileChosen = rs64754;
inline constexpr const TResStringRec &rsDeleteFile = rs64755;
inline constexpr const TResStringRec &rsAddedToSkipList = rs64756;
inline constexpr const TResStringRec &rsAlreadyInSkipList = rs64757;
inline constexpr const TResStringRec &rsClass = rs64758;
inline constexpr const TResStringRec &rsProperty = rs64759;
inline constexpr const TResStringRec &rsAddedToSkipListNeuter = rs64760;
inline constexpr const TResStringRec &rsObject = rs64761;
inline constexpr const TResStringRec &rsObjectNotFound = rs64762;
inline constexpr const TResStringRec &rsPreviousTranslation = rs64763;
inline constexpr const TResStringRec &rsTranslation = rs64764;
inline constexpr const TResStringRec &rsStringProperties = rs64765;
inline constexpr const TResStringRec &rsTextInProgram = rs64766;
inline constexpr const TResStringRec &rsWentToClass = rs64767;
inline constexpr const TResStringRec &rsLanguageSwitchMayFail = rs64768;
inline constexpr const TResStringRec &rsCannotUpdateTranslations = rs64769;
inline constexpr const TResStringRec &rsContinueQuestion = rs64770;
inline constexpr const TResStringRec &rsSearchFinished = rs64771;
inline constexpr const TResStringRec &rsMatchFoundRow = rs64772;
inline constexpr const TResStringRec &rsMatchColumn = rs64773;
inline constexpr const TResStringRec &rsScanSettingsSaved = rs64774;
inline constexpr const TResStringRec &rsNoLanguageFile = rs64775;
inline constexpr const TResStringRec &rsGoToFirstUntranslated = rs64776;
inline constexpr const TResStringRec &rsReplaceLineBreaksBy = rs64777;
inline constexpr const TResStringRec &rsRow = rs64778;
inline constexpr const TResStringRec &rsRowsTotal = rs64779;
inline constexpr const TResStringRec &rsSureToDeleteFile = rs64780;
inline constexpr const TResStringRec &rsFromDisk = rs64781;
inline constexpr const TResStringRec &rsFileDeleted = rs64782;
inline constexpr const TResStringRec &rsFileDeleteFailed = rs64783;
inline constexpr const TResStringRec &rsYes = rs64786;
inline constexpr const TResStringRec &rsNo = rs64787;
inline constexpr const TResStringRec &rsCancel = rs64788;
inline constexpr const TResStringRec &rsGreeting = rs64789;
inline constexpr const TResStringRec &rsPasteReportHere = rs64790;
inline constexpr const TResStringRec &rsProgramTitle = rs64791;
inline constexpr const TResStringRec &rsConfirmation = rs64792;
inline constexpr const TResStringRec &rsRowsLoaded = rs64793;
inline constexpr const TResStringRec &rsProjectNotSaved = rs64794;
inline constexpr const TResStringRec &rsTranslationNotSaved = rs64795;
inline constexpr const TResStringRec &rsTranslationAndProjectNotSaved = rs64796;
inline constexpr const TResStringRec &rsProjectExists = rs64797;
inline constexpr const TResStringRec &rsInLanguageFile = rs64798;
// The names live in namespace Unit1, so code outside it writes the qualified form, such as
// Unit1::rsHasRedRows. That keeps them apart from any same-named identifiers elsewhere.
inline constexpr const TResStringRec &rsHasRedRows = rs64799;

} // namespace Unit1
