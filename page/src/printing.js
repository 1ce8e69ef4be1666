// Printing and PDF export. Printing opens the host's print dialog. Export on a
// Mac goes through the same dialog (its PDF choice paginates properly); elsewhere
// the user picks a file and the host writes the PDF while the chrome is hidden, with the
// document's headings and links so that the PDF gets an outline and working links. Paper
// is light and laid out for A4 whatever the screen shows (paper.js).

import { state } from './state.js';
import { errorText, invoke, messageDialog, saveDialog } from './bridge.js';
import { baseName, documentFolder } from './paths.js';
import { pageBody } from './dom.js';
import { prepareForPaper } from './paper.js';
import { paperNavigation } from './paper-navigation.js';

const EXPORT_TITLE = 'Export do PDF';
const EXPORTING_CLASS = 'exporting-pdf';

/**
 * Proposed PDF path: the document's folder, "/", its base name and ".pdf".
 * A bare document name proposes the working directory ("./name.pdf").
 */
export function pdfProposal(documentPath) {
  return `${documentFolder(documentPath)}/${baseName(documentPath)}.pdf`;
}

export async function print() {
  try {
    await prepareForPaper();
    await invoke('print_page');
  } catch (error) {
    console.error('Tisk selhal:', error);
  }
}

/** Resolves after two animation frames, once the webview has laid the page out anew. */
function nextLayout() {
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
}

export async function exportPdf() {
  if (state.currentFile === null) return;
  if (state.isMac) {
    await print();
    return;
  }
  let path;
  try {
    path = await saveDialog({
      title: EXPORT_TITLE,
      defaultPath: pdfProposal(state.currentFile),
      filters: [{ name: 'PDF soubory', extensions: ['pdf'] }],
    });
  } catch (error) {
    console.error('Export do PDF:', error);
    return;
  }
  if (!path) return;
  try {
    await prepareForPaper();
    const navigation = paperNavigation(state.currentFile);
    await writePdf(path, navigation);
    await messageDialog(`PDF bylo úspěšně vyexportováno do:\n${path}`, { title: EXPORT_TITLE });
  } catch (error) {
    await messageDialog(`Chyba při exportu do PDF:\n${errorText(error)}`, {
      title: EXPORT_TITLE,
      kind: 'error',
    }).catch(() => {});
  }
}

/** Has the host write the PDF; the screen's layout is back as soon as the file is written. */
async function writePdf(path, navigation) {
  const body = pageBody;
  body.classList.add(EXPORTING_CLASS);
  try {
    await nextLayout();
    await invoke('export_pdf', { path, navigation });
  } finally {
    body.classList.remove(EXPORTING_CLASS);
  }
}
