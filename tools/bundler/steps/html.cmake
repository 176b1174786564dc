# Local web pages (terms of use, privacy notice): content/html -> bundle/html/.
bundle_step(html CONTENT html)
