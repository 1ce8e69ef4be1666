// A page script: the occurrences of a query (arguments[0]) in the content's text outside
// drawings, counted the way the search counts them, without marking anything.

export const COUNT_MATCHES = `const query = arguments[0].toLowerCase();
  const walker = document.createTreeWalker(document.getElementById('content'), NodeFilter.SHOW_TEXT);
  let count = 0;
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.parentElement.closest('svg')) continue;
    const text = node.nodeValue.toLowerCase();
    for (let at = text.indexOf(query); at !== -1; at = text.indexOf(query, at + query.length)) count++;
  }
  return count;`;
