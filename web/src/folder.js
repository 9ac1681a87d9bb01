// The site's page opened from a folder (file://), as a teacher double-clicks
// index.html: Chromium and others load no module from there, so the window
// never starts. The page then says so and names the single file, which is
// made for folders and USB sticks. A classic script, as it must run where
// modules cannot; in the single file, whose module is inline, it does nothing.

const page = location.protocol === 'file:' ? document.querySelector('script[type="module"][src]') : null;
page?.addEventListener('error', () => {
  (/** @type {HTMLElement} */ (document.getElementById('folder-note'))).hidden = false;
  // The window would stay an empty frame.
  (/** @type {HTMLElement} */ (document.getElementById('scaler'))).hidden = true;
});
